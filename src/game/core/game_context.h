#pragma once

namespace engine {
class Scene;
}

namespace game {

class CameraMovement;
class GameSettingsData;
class PlayerController;
class StackController;
class UIController;

// What the folders below core ask of the game manager of a level's scene. They ask here instead of
// including the manager, which knows every folder and would tie them all together. Without a
// manager in the scene each answer is empty (and the search logs its error, as the manager's).
class GameContext {
  public:
    GameContext() = delete;

    static const GameSettingsData* settings(const engine::Scene& scene);
    static PlayerController* player(const engine::Scene& scene);
    // The stack the player carries.
    static StackController* playerStack(const engine::Scene& scene);
    static bool isGameStart(const engine::Scene& scene);
    // The game camera; a level may do without one.
    static CameraMovement* camera(const engine::Scene& scene);
    static UIController* ui(const engine::Scene& scene);
    static void winGame(const engine::Scene& scene);
};

}  // namespace game
