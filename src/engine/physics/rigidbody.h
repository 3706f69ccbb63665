#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody_constraints.h"

namespace engine {

class PhysicsWorld;
struct PhysicsWorldImpl;

// Makes its object a moving body. Dynamic bodies are moved by the physics step (gravity, forces,
// contacts) and their transform follows; kinematic bodies follow their transform and push
// dynamic bodies out of the way. The colliders of the object and of its descendants (down to the
// next Rigidbody) make up the body's shape.
//
// `velocity` and `angularVelocity` (radians per second) are the body's own state: each physics
// step reads them, so writing them sets the body moving, and writes them back afterwards.
class Rigidbody : public Component {
  public:
    // Fields are described where they are registered, in rigidbody.cpp.
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `position`, strongest at it and falling off linearly to nothing at
    // `radius`, measured to the body's position. `upwardsModifier` lowers the apparent centre of
    // the explosion for the direction only, so bodies are thrown upwards as well. A body exactly
    // at the centre is pushed straight up.
    void addExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);
    // Moves the body to the pose at the next physics step (kinematic bodies sweep there and
    // push what is in the way; dynamic bodies are placed there).
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);
    void setVelocity(const glm::vec3& v) { velocity = v; }

    // A body at rest long enough is put to sleep and costs nothing until something acts on it:
    // a velocity, force or impulse, a pose set by code, a change of kind, mass or gravity, or a
    // moving body touching it.
    bool isSleeping() const;
    void wakeUp();

    glm::vec3 position() const;
    glm::quat rotation() const;
    bool isRegistered() const { return world_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

  private:
    friend struct PhysicsWorldImpl;
    // Forces wait for the next step, as game code may add them at any time.
    glm::vec3 pendingForce_{0.f};         // newtons, acting for one step
    glm::vec3 pendingAcceleration_{0.f};  // metres per second squared, for one step
    glm::vec3 pendingImpulse_{0.f};       // newton seconds
    glm::vec3 pendingVelocityChange_{0.f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
