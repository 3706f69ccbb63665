#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/physics/force_mode.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/values.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class World;

// Game-facing physics settings and queries of one world:
//   engine::Physics::of(world()).raycast(origin, direction, range, mask, &hit);
//
// Queries report trigger colliders unless QueryTriggerInteraction::Ignore is passed. Rays and
// lines skip layer 2 unless a mask names it (the "ignore raycast" layer level designers know);
// sphere overlaps test every layer by default.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static LayerMask defaultRaycastLayers() { return LayerMask{~(1u << 2)}; }

    // std::logic_error when the world has no physics.
    static Physics of(World& world);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g) const;

    // Colliders on layers a and b neither collide nor report trigger overlaps while ignored.
    // Layers outside 0..31 throw std::out_of_range.
    void ignoreLayerCollision(int a, int b, bool ignore = true) const;
    bool getIgnoreLayerCollision(int a, int b) const;

    // Colliders touching or inside the sphere.
    std::vector<Collider*> overlapSphere(
        const glm::vec3& centre, float radius, LayerMask mask = LayerMask::all(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    // The same into a caller's list (cleared first), for callers that query every frame.
    void overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                       LayerMask mask = LayerMask::all(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    // Whether one of `object`'s own colliders (not its children's) is among what overlapSphere
    // finds; tests only that object's colliders, for asking about one known thing every frame.
    bool objectOverlapsSphere(
        const GameObject& object, const glm::vec3& centre, float radius,
        LayerMask mask = LayerMask::all(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    // The first collider along the ray within maxDistance; fills `hit` when given.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                 LayerMask mask = defaultRaycastLayers(), RaycastHit* hit = nullptr,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    // The first collider on the segment from a to b.
    bool linecast(const glm::vec3& a, const glm::vec3& b, LayerMask mask = defaultRaycastLayers(),
                  RaycastHit* hit = nullptr,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

  private:
    explicit Physics(PhysicsWorld& world) : world_(world) {}
    PhysicsWorld& world_;
};

}  // namespace engine
