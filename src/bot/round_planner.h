#pragma once

#include <cstdint>
#include <span>

#include "bot/bot_phase.h"
#include "bot/level_survey.h"

namespace bot {

struct Plan {
    BotPhase phase = BotPhase::Wait;
    bool hasGoal = false;
    engine::Bounds goal;       // the area to walk into and stand in
    std::uint32_t goalId = 0;  // the station, centre or pickup the goal belongs to
};

// Chooses what to do next from a survey: the next requirement that can be met, then either
// gathering its kind or carrying it to the station. Holds no state between calls, so the same
// survey always gives the same plan.
class RoundPlanner {
  public:
    // `avoided` lists sources the bot could not reach lately; they are passed over.
    Plan plan(const LevelSurvey& survey, std::span<const std::uint32_t> avoided = {}) const;

    // Whether the player stands far enough inside `area` to count as in it.
    static bool inside(const engine::Bounds& area, const glm::vec3& position);

  private:
    const Need* nextNeed(const LevelSurvey& survey, std::span<const std::uint32_t> avoided) const;
    const Source* bestSource(const LevelSurvey& survey, const game::ResourceData* kind,
                             std::span<const std::uint32_t> avoided) const;
};

}  // namespace bot
