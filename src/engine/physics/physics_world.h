#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/world_module.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/values.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;
struct PhysicsWorldImpl;

// The physics of one World, over Bullet. Colliders and bodies register themselves when enabled
// and leave when disabled; each fixed step pushes transforms into Bullet, steps it, pulls the
// poses of dynamic bodies back and sends trigger and collision calls.
//
// Which pairs meet: never two colliders of the same body, nor two static colliders of the same
// object; never a pair whose layers ignore each other. Otherwise a pair with a trigger on either
// side always reports overlaps, whatever moves it (a body, or a transform set by game code), and
// a pair of solid colliders collides when at least one side is a dynamic body. The solid colliders
// of one body collide under the body's layer; queries test each collider's own layer.
class PhysicsWorld final : public WorldModule {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(float dt) override;
    void sceneLoaded(Scene&) override;
    void sceneUnloading(Scene&) override;

    // Called by the components' enable and disable hooks. Removing a collider tells the colliders
    // it was touching (exit calls) unless `notify` is false.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool notify);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool getIgnoreLayerCollision(int a, int b) const;

    // Queries see every enabled collider at its transform as of the first query of the frame (or
    // of the physics step), including colliders enabled since the last step.
    void overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers, RaycastHit* hit);
    // Whether overlapSphere would find one of `object`'s own colliders (not its children's),
    // testing only those colliders' shapes.
    bool objectOverlapsSphere(const GameObject& object, const glm::vec3& centre, float radius,
                              LayerMask mask, QueryTriggerInteraction triggers);

    // Asleep: at rest long enough that Bullet stopped moving it. Woken by anything done to it.
    bool isSleeping(const Rigidbody& rb) const;
    void wakeUp(Rigidbody& rb);

    // For tests and benchmarks: Bullet objects taking part (parked spares are not counted), after
    // bringing Bullet up to date.
    int objectsInPlay();
    std::size_t shapeCount() const;

  private:
    // Everything else, shared by the files that each do one of the world's jobs.
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
