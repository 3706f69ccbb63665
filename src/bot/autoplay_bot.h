#pragma once

#include <cstdint>
#include <iosfwd>

#include "bot/bot_phase.h"
#include "bot/level_survey.h"
#include "bot/round_planner.h"
#include "bot/stick_driver.h"
#include "engine/core/object.h"

namespace game {
class GameManager;
}

namespace bot {

// Plays the levels like a player would, through the same controls only: it taps start on the
// start panel, reads the stations' panels and the centres, gathers what the next requirement
// needs, carries it over with the on-screen stick, and taps next level on the win panel.
// Every change of phase is reported in one line (game time, level, phase, items carried, the
// castles' hit points), to `progress` when set and to the game log otherwise.
class AutoplayBot {
  public:
    // Runs at the input stage of every frame.
    void step();
    void setProgressOut(std::ostream* progress) { progress_ = progress; }

  private:
    bool pressButtonBoundTo(const char* operation);
    void playRound(game::GameManager& gm);
    void tapWhenReady(BotPhase phase, const char* operation, float now);
    void enter(BotPhase phase, const game::GameManager* gm);

    LevelSurvey survey_;
    RoundPlanner planner_;
    StickDriver stick_;
    Plan plan_;
    BotPhase phase_ = BotPhase::Start;
    bool reported_ = false;
    engine::Ref<game::GameManager> gameManager_;
    float nextSurveyAt_ = 0.f;
    float tapAt_ = 0.f;
    std::ostream* progress_ = nullptr;
};

}  // namespace bot
