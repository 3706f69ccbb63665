#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace game {

class GameManager;
class LevelManager;
class StackController;

// Makes the game and level managers of a world's scene reachable from anywhere in that world.
// Each world keeps its own, so worlds side by side never reach each other's.
class Managers : public engine::Component {
  public:
    static GameManager* Game(const engine::World& world);
    static LevelManager* Level(const engine::World& world);
    // The stack the game's player carries; null without a game manager or a player, silently.
    static StackController* CarriedStack(const engine::World& world);

    void awake() override;
};

}  // namespace game
