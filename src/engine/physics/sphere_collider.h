#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere of `radius` around `center`. A non-uniform scale takes the largest axis.
class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

    ShapeDesc shapeDesc(const glm::vec3& lossyScale) const override;
    glm::vec3 localCenter() const override { return center; }
};

}  // namespace engine
