#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object once `lifeTime` seconds of game time have passed. A lifetime that starts at
// 0 or below means "never".
class Destroyer : public engine::Component {
  public:
    float lifeTime = 1.0f;

    void update() override;

  private:
    void Destruction();
};

}  // namespace game
