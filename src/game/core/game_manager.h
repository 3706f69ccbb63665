#pragma once

#include "engine/core/object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "game/core/better_wait_for_seconds.h"
#include "game/core/game_states.h"
#include "game/core/simple_state_machine.h"
#include "game/player/player_controller.h"

namespace engine {
class Scene;
}

namespace game {

class Analytics;
class CameraMovement;
class UIController;
class GameSettingsData;

// Runs the level's course (start screen, play, win) and is the scene-wide way to the settings,
// the panels, the player and the camera.
class GameManager : public SimpleStateMachine {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<GameManager>& t);

    using BetterWaitForSeconds = game::BetterWaitForSeconds;

    std::shared_ptr<GameSettingsData> gameSettings;
    engine::Ref<UIController> uiController;
    engine::Ref<PlayerController> playerController;
    engine::Ref<CameraMovement> cameraMovement;

    // The running scene's game manager, searched for once per scene.
    static GameManager* Instance(const engine::Scene& scene);

    void StartGame();
    void WinGame();
    bool IsGameStart() const;

    void awake() override;

  protected:
    const HookTable& hookTable() const override;

  private:
    void GameStart_EnterState();
    void GameStart_ExitState();
    void GameWin_EnterState();
    void GameLose_EnterState();

    engine::Ref<Analytics> AS;
    static engine::Ref<GameManager> instance;
};

}  // namespace game
