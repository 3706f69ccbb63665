#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/mesh/mesh_data.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class PhysicsWorld;
struct PhysicsWorldImpl;
class Rigidbody;

// Base of the collider components. A collider takes part in physics while it is enabled on an
// active object: it moves with the nearest Rigidbody among its object and ancestors, or stands
// as static scenery when there is none (a static collider may still be moved by its transform).
// Sizes scale with the transform's lossy scale.
class Collider : public Component {
  public:
    ~Collider() override;

    // Fields are described where they are registered, in collider.cpp.
    bool isTrigger = false;
    // The surface solid contacts act with; in files as the collider's fields `friction`,
    // `bounciness`, `frictionCombine` and `bounceCombine`.
    PhysicsMaterial material;

    // Axis-aligned world box around the collider, computed from the transform as it is now.
    virtual Bounds bounds() const;
    // The point of the collider nearest to `point` (the point itself when it lies inside).
    virtual glm::vec3 closestPoint(const glm::vec3& point) const;
    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    // Physics-internal: the shape this collider needs at the given lossy scale, and the offset of
    // that shape from the object's origin in the object's (unscaled) local frame.
    virtual ShapeDesc shapeDesc(const glm::vec3& lossyScale) const = 0;
    virtual glm::vec3 localCenter() const { return glm::vec3(0.f); }

    void onEnable() override;
    void onDisable() override;

  protected:
    Collider() = default;
    // World pose of the shape's centre.
    glm::vec3 worldCenter() const;

  private:
    friend struct PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
