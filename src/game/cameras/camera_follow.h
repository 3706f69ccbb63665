#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

// A plain look-at follower: each frame it covers a fixed fraction of the way to its goal beside
// the target, so it follows faster at higher frame rates.
class CameraFollow : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    // Fraction of the remaining way covered each frame; taken as 0..1.
    float smoothSpeed = 0.125f;
    // Goal relative to the target.
    glm::vec3 offset{0.f};

    void lateUpdate() override;
};

}  // namespace game
