#include "game/core/game_context.h"

#include "game/cameras/camera_movement.h"
#include "game/core/game_manager.h"
#include "game/core/ui_controller.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/stack_controller.h"

namespace game {

const GameSettingsData* GameContext::settings() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->gameSettings.get() : nullptr;
}

PlayerController* GameContext::player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->playerController.get() : nullptr;
}

StackController* GameContext::playerStack() {
    PlayerController* p = player();
    return p ? p->getComponent<StackController>() : nullptr;
}

bool GameContext::isGameStart() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsGameStart();
}

CameraMovement* GameContext::camera() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->cameraMovement.get() : nullptr;
}

UIController* GameContext::ui() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->uiController.get() : nullptr;
}

void GameContext::winGame() {
    if (GameManager* gm = GameManager::Instance()) gm->WinGame();
}

}  // namespace game
