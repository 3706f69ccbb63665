#pragma once

#include "engine/core/component.h"

namespace game {

// A bobbing marker (its first child moves up and down) that goes away when the player touches it.
class Marker : public engine::Component {
  public:
    // Fields are described where they are registered, in marker.cpp.
    float moveToY = 2.0f;
    float moveSpeed = 1.0f;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
