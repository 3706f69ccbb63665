#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "bot/bot_phase.h"
#include "bot/given_up_goals.h"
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
// castles' hit points), to `progress` when set and to the game log otherwise; so is every change
// of plan made because the round stood still.
class AutoplayBot {
  public:
    // Runs at the input stage of every frame.
    void step();
    void setProgressOut(std::ostream* progress) { progress_ = progress; }

    // Game seconds without any change before a round counts as held up: longer than any wait
    // of a level that can be won (a station firing wears the castles down; a centre producing
    // fills its grid).
    static constexpr float kPatience = 60.f;
    // Game seconds the bot may make for a goal without getting anywhere (nothing gathered, fed
    // or knocked down) before it changes its plan: well within kPatience, so a bot that can
    // still get on does so before its round counts as held up.
    static constexpr float kReplanAfter = 30.f;

    // Whether the round has not moved on (phase, items carried or ready, what the stations still
    // need, the castles' hit points) for kPatience seconds of game time. A level without a game
    // manager, or one already won, is never held up: there is nothing left for the bot to win.
    bool heldUp() const;
    // What the bot was stuck on: its phase, how long, and why each station or weapon blocks.
    std::string holdUpReport() const;

  private:
    bool pressButtonBoundTo(const char* operation);
    void playRound(game::GameManager& gm);
    void tapWhenReady(BotPhase phase, const char* operation, float now);
    void enter(BotPhase phase, const game::GameManager* gm);
    // Restarts the hold-up clock whenever the round's state differs from the last look, and the
    // re-plan clock whenever the bot's own part of it does.
    void notice(const game::GameManager& gm, float now);
    // After kReplanAfter seconds of making for a goal in vain: gives up on a source for another
    // one, or else walks along whatever stands in the way.
    void replanIfStuck(float now, float realNow);
    // Passes over the plan's source, and every other one the same scenery hides, for the rest
    // of the visit while they lie where they are.
    void giveUpOn(const Plan& plan, const glm::vec3& at);
    void say(const char* line) const;
    static int castleHitPoints(const game::GameManager* gm);

    RoundPlanner planner_;
    engine::Ref<game::GameManager> gameManager_;
    std::ostream* progress_ = nullptr;

    // The bot's own part of the round: its phase, the items it carries, what the stations still
    // need and the castles' hit points.
    struct Progress {
        BotPhase phase = BotPhase::Start;
        int carried = 0, missing = 0, needs = 0, castleHP = 0;
        bool operator==(const Progress&) const = default;
    };
    // Everything the bot knows of one visit of a level; a new visit starts from nothing, so no
    // goal, give-up or clock of an earlier one carries over.
    struct Visit {
        LevelSurvey survey;
        StickDriver stick;
        GivenUpGoals givenUp;
        Plan plan;
        BotPhase phase = BotPhase::Start;
        bool reported = false;
        float nextSurveyAt = 0.f;
        float tapAt = 0.f;
        // The round at the last look, and the game time it last changed: all of it (with the
        // items ready in the level) for the hold-up, the bot's own part for the re-plan.
        Progress lastSeen;
        int lastReady = 0;
        float lastProgressAt = 0.f;
        float lastMovedOnAt = 0.f;
        int replans = 0;
    };
    Visit visit_;
};

}  // namespace bot
