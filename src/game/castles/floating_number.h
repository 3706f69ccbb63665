#pragma once

#include "engine/core/component.h"

namespace game {

// Rises and fades over its life, then goes.
class FloatingNumber : public engine::Component {
  public:
    float lifeTime = 0.9f;
    float rise = 1.6f;
    void update() override;

  private:
    float age_ = 0.f;
};

}  // namespace game
