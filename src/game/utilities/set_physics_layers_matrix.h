#pragma once

#include "engine/core/component.h"

namespace game {

// Makes objects on physics layer 2 pass through each other. Global and lasting.
class SetPhysicsLayersMatrix : public engine::Component {
  public:
    static constexpr int kLayer = 2;

    void awake() override;
};

}  // namespace game
