#pragma once

#include "engine/core/component.h"

namespace game {

// One button of the level select: a tap loads its level.
class LevelButton : public engine::Component {
  public:
    int buildIndex = 0;
    void Choose();
};

}  // namespace game
