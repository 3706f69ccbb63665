#pragma once

#include "engine/core/component.h"

namespace game {

// The "full" indicator over the player: hides itself `lifeTime` seconds after the stack shows it.
class FullUI : public engine::Component {
  public:
    float lifeTime = 1.0f;

    void onEnable() override;
    void update() override;
};

}  // namespace game
