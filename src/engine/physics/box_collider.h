#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local units.
class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    ShapeDesc shapeDesc(const glm::vec3& lossyScale) const override;
    glm::vec3 localCenter() const override { return center; }
};

}  // namespace engine
