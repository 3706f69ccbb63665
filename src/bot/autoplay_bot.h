#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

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

    // Game seconds without any change before a round counts as held up: longer than any wait
    // of a level that can be won (a station firing wears the castles down; a centre producing
    // fills its grid).
    static constexpr float kPatience = 60.f;

    // Whether the round has not moved on (phase, items carried or ready, what the stations still
    // need, the castles' hit points) for kPatience seconds of game time. A level without a game
    // manager is never held up: there is nothing for the bot to win.
    bool heldUp() const;
    // What the bot was stuck on: its phase, how long, and why each station or weapon blocks.
    std::string holdUpReport() const;

  private:
    bool pressButtonBoundTo(const char* operation);
    void playRound(game::GameManager& gm);
    void tapWhenReady(BotPhase phase, const char* operation, float now);
    void enter(BotPhase phase, const game::GameManager* gm);
    // Restarts the hold-up clock whenever the round's state differs from the last look.
    void notice(const game::GameManager& gm, float now);
    static int castleHitPoints(const game::GameManager* gm);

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
    // The round's state at the last look, and the game time it last changed.
    struct Progress {
        BotPhase phase = BotPhase::Start;
        int carried = 0, ready = 0, missing = 0, needs = 0, castleHP = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress lastSeen_;
    float lastProgressAt_ = 0.f;
};

}  // namespace bot
