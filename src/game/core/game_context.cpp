/*
 * Each function looks the scene's GameManager up again and passes on one of its references or
 * calls, so callers keep no manager pointer of their own. A missing manager and an unset reference
 * both come back as null, isGameStart turns false, and winGame does nothing.
 */
#include "game/core/game_context.h"

#include "game/cameras/camera_movement.h"
#include "game/core/game_manager.h"
#include "game/core/ui_controller.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/stack_controller.h"

namespace game {

const GameSettingsData* GameContext::settings(const engine::Scene& scene) {
    GameManager* gm = GameManager::Instance(scene);
    return gm ? gm->gameSettings.get() : nullptr;
}

PlayerController* GameContext::player(const engine::Scene& scene) {
    GameManager* gm = GameManager::Instance(scene);
    return gm ? gm->playerController.get() : nullptr;
}

// Goes through player(), so a missing manager and an unset player both end as null here, as does a
// player object that has no StackController.
StackController* GameContext::playerStack(const engine::Scene& scene) {
    PlayerController* p = player(scene);
    return p ? p->getComponent<StackController>() : nullptr;
}

bool GameContext::isGameStart(const engine::Scene& scene) {
    GameManager* gm = GameManager::Instance(scene);
    return gm && gm->IsGameStart();
}

CameraMovement* GameContext::camera(const engine::Scene& scene) {
    GameManager* gm = GameManager::Instance(scene);
    return gm ? gm->cameraMovement.get() : nullptr;
}

UIController* GameContext::ui(const engine::Scene& scene) {
    GameManager* gm = GameManager::Instance(scene);
    return gm ? gm->uiController.get() : nullptr;
}

void GameContext::winGame(const engine::Scene& scene) {
    if (GameManager* gm = GameManager::Instance(scene)) gm->WinGame();
}

}  // namespace game
