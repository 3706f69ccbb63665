#pragma once

#include <cstdint>
#include <span>

#include "bot/bot_phase.h"
#include "bot/level_survey.h"

namespace bot {

struct Plan {
    BotPhase phase = BotPhase::Wait;
    bool hasGoal = false;
    Spot goal;                 // where to walk to and stand
    std::uint32_t goalId = 0;  // the station, centre or pickup the goal belongs to
};

// Chooses what to do next from a survey: the next requirement that can be met, then either
// gathering its kind or carrying it to the station. Holds no state between calls, so the same
// survey always gives the same plan.
class RoundPlanner {
  public:
    // `avoided` lists sources the bot has given up on; they are passed over while anything else
    // can be done.
    Plan plan(const LevelSurvey& survey, std::span<const std::uint32_t> avoided = {}) const;

    // Whether the player stands at `spot`: well inside its volume and near its marker.
    static bool inside(const Spot& spot, const glm::vec3& position);

  private:
    const Need* nextNeed(const LevelSurvey& survey, std::span<const std::uint32_t> avoided) const;
    const Source* bestSource(const LevelSurvey& survey, const game::ResourceData* kind,
                             std::span<const std::uint32_t> avoided) const;
};

}  // namespace bot
