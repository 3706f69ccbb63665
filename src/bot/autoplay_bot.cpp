#include "bot/autoplay_bot.h"

#include <cstdio>
#include <ostream>

#include "bot/hold_up_report.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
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
    if (button) button->click();
    return button != nullptr;
}

void AutoplayBot::enter(BotPhase phase, const game::GameManager* gm) {
    if (reported_ && phase == phase_) return;
    phase_ = phase;
    reported_ = true;
    engine::Scene& scene = engine::World::current().scene();
    const auto* level = scene.findObjectOfType<game::LevelManager>();
    char line[160];
    std::snprintf(line, sizeof line, "bot t=%.2f level=%d phase=%s carried=%d castleHP=%d",
                  static_cast<double>(engine::Time::time()), level ? level->level : 0,
                  phaseName(phase), survey_.carriedTotal(), castleHitPoints(gm));
    if (progress_)
        *progress_ << line << std::endl;
    else
        engine::Log::info(line);
}

int AutoplayBot::castleHitPoints(const game::GameManager* gm) {
    const engine::UISlider* castles =
        gm && gm->uiController ? gm->uiController->HPBarSlider.get() : nullptr;
    return castles ? static_cast<int>(castles->value) : 0;
}

void AutoplayBot::notice(const game::GameManager& gm, float now) {
    Progress p;
    p.phase = phase_;
    p.carried = survey_.carriedTotal();
    for (const Source& s : survey_.sources()) p.ready += s.ready;
    for (const Need& n : survey_.needs()) p.missing += n.missing;
    p.needs = static_cast<int>(survey_.needs().size());
    p.castleHP = castleHitPoints(&gm);
    if (p == lastSeen_) return;
    lastSeen_ = p;
    lastProgressAt_ = now;
}

bool AutoplayBot::heldUp() const {
    return gameManager_ && engine::Time::time() - lastProgressAt_ >= kPatience;
}

std::string AutoplayBot::holdUpReport() const {
    const engine::Scene& scene = engine::World::current().scene();
    char line[256];
    std::snprintf(line, sizeof line, "the bot was held up in phase %s for %.0f s (carrying %d)",
                  phaseName(phase_), static_cast<double>(engine::Time::time() - lastProgressAt_),
                  survey_.carriedTotal());
    std::string report = line;
    if (plan_.hasGoal) {
        const glm::vec3 at = survey_.playerPosition();
        std::snprintf(line, sizeof line, " at (%.1f, %.1f), making for (%.1f, %.1f)",
                      static_cast<double>(at.x), static_cast<double>(at.z),
                      static_cast<double>(plan_.goal.standAt.x),
                      static_cast<double>(plan_.goal.standAt.z));
        report += line;
        for (const auto& object : scene.objects())
            if (object->instanceId() == plan_.goalId) report += " " + object->indexedPath();
    }
    for (const std::string& reason : holdUpReasons(scene, survey_)) report += "\n  " + reason;
    return report;
}

void AutoplayBot::tapWhenReady(BotPhase phase, const char* operation, float now) {
    if (phase_ != phase || !reported_) tapAt_ = now + kLookBeforeTap;
    if (now >= tapAt_ && pressButtonBoundTo(operation)) tapAt_ = now + kLookBeforeTap;
}

void AutoplayBot::playRound(game::GameManager& gm) {
    engine::VirtualJoystick* stick =
        engine::World::current().scene().findObjectOfType<engine::VirtualJoystick>();
    game::PlayerController* player = gm.playerController.get();
    if (!stick || !player) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (now >= nextSurveyAt_) {
        nextSurveyAt_ = now + kSurveyEvery;
        survey_.take(engine::World::current().scene(), player->gameObject());
        plan_ = planner_.plan(survey_, stick_.avoided(now));
        enter(plan_.phase, &gm);
        notice(gm, engine::Time::time());
    }
    if (plan_.hasGoal)
        stick_.drive(*stick, plan_.goal, plan_.goalId, player->transform().position(), now);
    else
        stick_.release(*stick);
}

void AutoplayBot::step() {
    // Found once per level (the search walks the whole scene); a new game manager means a new
    // or restarted level, whose phases are reported afresh.
    if (!gameManager_) {
        gameManager_.reset(engine::World::current().scene().findObjectOfType<game::GameManager>());
        reported_ = false;
        nextSurveyAt_ = 0.f;
        lastProgressAt_ = engine::Time::time();
    }
    game::GameManager* gm = gameManager_.get();
    if (!gm) return;
    const float now = engine::Time::realtimeSinceStartup();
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
