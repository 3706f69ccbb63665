#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around `center` along local x, y or z (`direction` 0, 1, 2). `height` is the whole
// length, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ShapeDesc shapeDesc(const glm::vec3& lossyScale) const override;
    glm::vec3 localCenter() const override { return center; }
};

}  // namespace engine
