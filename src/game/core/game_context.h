#pragma once

namespace game {

class CameraMovement;
class GameSettingsData;
class PlayerController;
class StackController;
class UIController;

// What the folders below core ask of the running level's game manager. They ask here instead of
// including the manager, which knows every folder and would tie them all together. Without a
// manager in the scene each answer is empty (and the search logs its error, as the manager's).
class GameContext {
  public:
    GameContext() = delete;

    static const GameSettingsData* settings();
    static PlayerController* player();
    // The stack the player carries.
    static StackController* playerStack();
    static bool isGameStart();
    // The game camera; a level may do without one.
    static CameraMovement* camera();
    static UIController* ui();
    static void winGame();
};

}  // namespace game
