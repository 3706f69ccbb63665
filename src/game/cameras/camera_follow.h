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
    // Fields are described where they are registered, in camera_follow.cpp.
    engine::Ref<engine::Transform> target;
    float smoothSpeed = 0.125f;
    glm::vec3 offset{0.f};

    void lateUpdate() override;
};

}  // namespace game
