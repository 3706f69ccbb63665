#pragma once

#include "engine/core/object.h"
#include "game/core/better_wait_for_seconds.h"
#include "game/core/game_states.h"
#include "game/core/simple_state_machine.h"
#include "game/player/player_controller.h"

namespace game {

class Analytics;
class CameraMovement;
class UIController;
class GameSettingsData;

// Runs the level's course (start screen, play, win) and is the scene-wide way to the settings,
// the panels, the player and the camera.
class GameManager : public SimpleStateMachine {
  public:
    using BetterWaitForSeconds = game::BetterWaitForSeconds;

    std::shared_ptr<GameSettingsData> gameSettings;
    engine::Ref<UIController> uiController;
    engine::Ref<PlayerController> playerController;
    // The game camera; a level may do without one.
    engine::Ref<CameraMovement> cameraMovement;

    // The running scene's game manager, searched for once per scene.
    static GameManager* Instance();

    void StartGame();
    void WinGame();
    bool IsGameStart() const;

    void awake() override;

  protected:
    const HookTable& hookTable() const override;

  private:
    friend struct GameManagerFields;

    void GameStart_EnterState();
    void GameStart_ExitState();
    void GameWin_EnterState();
    void GameLose_EnterState();

    engine::Ref<Analytics> AS;
    static engine::Ref<GameManager> instance;
};

}  // namespace game
