#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class GameManager;
class LevelManager;

// Makes the scene's game and level managers reachable from anywhere.
class Managers : public engine::Component {
  public:
    static GameManager* Game() { return game_.get(); }
    static LevelManager* Level() { return level_.get(); }

    void awake() override;

  private:
    static engine::Ref<GameManager> game_;
    static engine::Ref<LevelManager> level_;
};

}  // namespace game
