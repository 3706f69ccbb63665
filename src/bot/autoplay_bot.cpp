#include "bot/autoplay_bot.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "bot/hold_up_report.h"
#include "bot/scenery_between.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/ui_controller.h"
#include "game/player/player_controller.h"

namespace bot {

namespace {

// Like a person, the bot looks at a new panel for a moment before tapping, and looks over the
// level a few times a second rather than every frame.
constexpr float kLookBeforeTap = 0.5f;
constexpr float kSurveyEvery = 0.2f;

// The bot plays inside its world's input stage, so the running world is the one it plays.
const engine::Clock& clock() { return engine::World::current().clock(); }

// Each re-plan of a visit walks aside longer than the one before (to the other side), so the
// end of a long wall is found sooner or later.
constexpr float kWalkAsideFor = 1.5f;
constexpr float kLongestWalkAside = 6.f;

// Along the face of whatever stands between the character and its goal (across the way to the
// goal when nothing fixed does): on the first try the side nearer the goal, then alternately.
glm::vec2 asideFrom(const glm::vec3& goal, const glm::vec3& at, int tries) {
    const glm::vec2 toGoal = glm::vec2(goal.x - at.x, goal.z - at.z);
    const Scenery wall = sceneryBetween(goal, at);
    glm::vec2 across = wall.collider ? glm::vec2(wall.normal.x, wall.normal.z) : toGoal;
    if (glm::length(across) < 1e-4f) across = {1.f, 0.f};
    glm::vec2 along = glm::normalize(glm::vec2(-across.y, across.x));
    if (glm::dot(along, toGoal) < 0.f) along = -along;
    return tries % 2 == 1 ? along : -along;
}

std::string pathOf(const engine::Scene& scene, std::uint32_t id) {
    for (const auto& object : scene.objects())
        if (object->instanceId() == id) return object->indexedPath();
    return "";
}

int levelNumber(const engine::Scene& scene) {
    const auto* level = scene.findObjectOfType<game::LevelManager>();
    return level ? level->level : 0;
}

}  // namespace

bool AutoplayBot::pressButtonBoundTo(const char* operation) {
    const auto boundTo = [operation](const engine::UIButton& b) {
        if (!b.interactable) return false;
        for (const auto& call : b.onClick.calls())
            if (call.method && call.method->name == operation) return true;
        return false;
    };
    engine::UIButton* button =
        engine::World::current().scene().enabledComponents().first<engine::UIButton>(boundTo);
    // The click comes after the search has ended, so its handlers cannot disturb the search.
    if (button) button->click();
    return button != nullptr;
}

void AutoplayBot::say(const char* line) const {
    if (progress_)
        *progress_ << line << std::endl;
    else
        engine::Log::info(line);
}

void AutoplayBot::enter(BotPhase phase, const game::GameManager* gm) {
    if (visit_.reported && phase == visit_.phase) return;
    visit_.phase = phase;
    visit_.reported = true;
    char line[160];
    std::snprintf(line, sizeof line, "bot t=%.2f level=%d phase=%s carried=%d castleHP=%d",
                  static_cast<double>(clock().time), levelNumber(engine::World::current().scene()),
                  phaseName(phase), visit_.survey.carriedTotal(), castleHitPoints(gm));
    say(line);
}

int AutoplayBot::castleHitPoints(const game::GameManager* gm) {
    const engine::UISlider* castles =
        gm && gm->uiController ? gm->uiController->HPBarSlider.get() : nullptr;
    return castles ? static_cast<int>(castles->value) : 0;
}

void AutoplayBot::notice(const game::GameManager& gm, float now) {
    const LevelSurvey& survey = visit_.survey;
    Progress p;
    p.phase = visit_.phase;
    p.carried = survey.carriedTotal();
    for (const Need& n : survey.needs()) p.missing += n.missing;
    p.needs = static_cast<int>(survey.needs().size());
    p.castleHP = castleHitPoints(&gm);
    int ready = 0;
    for (const Source& s : survey.sources()) ready += s.ready;
    if (p == visit_.lastSeen && ready == visit_.lastReady) return;
    visit_.lastProgressAt = now;
    visit_.lastReady = ready;
    if (p == visit_.lastSeen) return;
    visit_.lastSeen = p;
    visit_.lastMovedOnAt = now;
}

bool AutoplayBot::heldUp() const {
    return gameManager_ && visit_.phase != BotPhase::NextLevel &&
           clock().time - visit_.lastProgressAt >= kPatience;
}

std::string AutoplayBot::holdUpReport() const {
    const engine::Scene& scene = engine::World::current().scene();
    const Plan& plan = visit_.plan;
    char line[256];
    std::snprintf(line, sizeof line, "the bot was held up in phase %s for %.0f s (carrying %d)",
                  phaseName(visit_.phase),
                  static_cast<double>(clock().time - visit_.lastProgressAt),
                  visit_.survey.carriedTotal());
    std::string report = line;
    if (plan.hasGoal) {
        const glm::vec3 at = visit_.survey.playerPosition();
        std::snprintf(line, sizeof line, " at (%.1f, %.1f), making for (%.1f, %.1f)",
                      static_cast<double>(at.x), static_cast<double>(at.z),
                      static_cast<double>(plan.goal.standAt.x),
                      static_cast<double>(plan.goal.standAt.z));
        report += line;
        if (const std::string goal = pathOf(scene, plan.goalId); !goal.empty())
            report += " " + goal;
    }
    for (const std::string& reason : holdUpReasons(scene, visit_.survey)) report += "\n  " + reason;
    return report;
}

void AutoplayBot::giveUpOn(const Plan& plan, const glm::vec3& at) {
    visit_.givenUp.add(plan.goalId, plan.goal.standAt);
    // What keeps the character from this source keeps it from every other one behind the same
    // fence: a pile of items thrown beyond it is given up at once, not one by one.
    const engine::Collider* fence = sceneryBetween(plan.goal.standAt, at).collider;
    if (!fence) return;
    for (const Source& s : visit_.survey.sources())
        if (s.id != plan.goalId && sceneryBetween(s.spot.standAt, at).collider == fence)
            visit_.givenUp.add(s.id, s.spot.standAt);
}

void AutoplayBot::replanIfStuck(float now, float realNow) {
    Plan& plan = visit_.plan;
    const glm::vec3 at = visit_.survey.playerPosition();
    // Standing by a station that fires or has nothing to take is waiting, not being stuck.
    const bool waiting = plan.phase != BotPhase::Gather && RoundPlanner::inside(plan.goal, at);
    if (!plan.hasGoal || waiting) visit_.lastMovedOnAt = now;
    if (now - visit_.lastMovedOnAt < kReplanAfter) return;
    visit_.lastMovedOnAt = now;
    ++visit_.replans;
    const engine::Scene& scene = engine::World::current().scene();
    const std::string from = pathOf(scene, plan.goalId);
    std::string change;
    if (plan.phase == BotPhase::Gather) {
        giveUpOn(plan, at);
        const Plan next = planner_.plan(visit_.survey, visit_.givenUp.avoided(visit_.survey));
        if (next.goalId != plan.goalId) {
            change = "gives up on " + from + " and makes for " + pathOf(scene, next.goalId);
            plan = next;
        } else {
            // Nothing else gives what it needs: this source is still the one to get to.
            visit_.givenUp.forget(plan.goalId);
        }
    }
    if (change.empty()) {
        // Still the same way to go: walk along whatever stands in it, first the way that leads
        // nearer the goal, then the other way and farther each time.
        const float seconds =
            std::min(kLongestWalkAside, kWalkAsideFor * static_cast<float>(visit_.replans));
        const glm::vec2 along = asideFrom(plan.goal.standAt, at, visit_.replans);
        visit_.stick.walkAside(along, seconds, realNow);
        char steps[64];
        std::snprintf(steps, sizeof steps, "walks aside for %.1f s on the way to ",
                      static_cast<double>(seconds));
        change = steps + pathOf(scene, plan.goalId);
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "bot t=%.2f level=%d re-plans after %.0f s without progress in phase %s at "
                  "(%.1f, %.1f): ",
                  static_cast<double>(now), levelNumber(scene), static_cast<double>(kReplanAfter),
                  phaseName(visit_.phase), static_cast<double>(at.x), static_cast<double>(at.z));
    say((line + change).c_str());
}

void AutoplayBot::tapWhenReady(BotPhase phase, const char* operation, float now) {
    if (visit_.phase != phase || !visit_.reported) visit_.tapAt = now + kLookBeforeTap;
    if (now >= visit_.tapAt && pressButtonBoundTo(operation)) visit_.tapAt = now + kLookBeforeTap;
}

void AutoplayBot::playRound(game::GameManager& gm) {
    engine::VirtualJoystick* stick =
        engine::World::current().scene().findObjectOfType<engine::VirtualJoystick>();
    game::PlayerController* player = gm.playerController.get();
    if (!stick || !player) return;
    const float now = clock().realtimeSinceStartup;
    Visit& v = visit_;
    if (now >= v.nextSurveyAt) {
        v.nextSurveyAt = now + kSurveyEvery;
        v.survey.take(engine::World::current().scene(), player->gameObject());
        v.plan = planner_.plan(v.survey, v.givenUp.avoided(v.survey));
        enter(v.plan.phase, &gm);
        notice(gm, clock().time);
        replanIfStuck(clock().time, now);
    }
    if (!v.plan.hasGoal) return v.stick.release(*stick);
    const glm::vec3 at = player->transform().position();
    if (v.stick.drive(*stick, v.plan.goal, at, now) && v.plan.phase == BotPhase::Gather)
        giveUpOn(v.plan, at);
}

void AutoplayBot::step() {
    // Found once per level (the search walks the whole scene); a new game manager means a new
    // or restarted level, played afresh.
    if (!gameManager_) {
        gameManager_.reset(engine::World::current().scene().findObjectOfType<game::GameManager>());
        if (!gameManager_) return;
        visit_ = Visit{};
        visit_.lastProgressAt = visit_.lastMovedOnAt = clock().time;
    }
    game::GameManager* gm = gameManager_.get();
    const float now = clock().realtimeSinceStartup;
    if (gm->IsGameStart()) return playRound(*gm);
    if (gm->uiController && gm->uiController->UIWin && gm->uiController->UIWin->activeSelf()) {
        tapWhenReady(BotPhase::NextLevel, "loadNextLevel", now);
        return enter(BotPhase::NextLevel, gm);
    }
    if (gm->uiController && gm->uiController->UIStart && gm->uiController->UIStart->activeSelf()) {
        tapWhenReady(BotPhase::Start, "StartGame", now);
        enter(BotPhase::Start, gm);
    }
}

}  // namespace bot
