/*
 * Gives game code a thin handle on one world's physics: each call forwards to the PhysicsWorld
 * found by `of`, which holds all the state, so copies of a handle share settings and none may
 * outlive that world.
 */
#include "engine/physics/physics.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

Physics Physics::of(World& world) {
    PhysicsWorld* physics = world.module<PhysicsWorld>();
    if (!physics) throw std::logic_error("the world has no physics");
    return Physics(*physics);
}

glm::vec3 Physics::gravity() const { return world_.gravity(); }

// Const because only the referenced world changes, not the handle.
void Physics::setGravity(const glm::vec3& g) const { world_.setGravity(g); }

// Stored for both orders, so ignoring (3, 5) also ignores (5, 3).
void Physics::ignoreLayerCollision(int a, int b, bool ignore) const {
    world_.ignoreLayerCollision(a, b, ignore);
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
    return world_.getIgnoreLayerCollision(a, b);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) const {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, out, mask, triggers);
    return out;
}

void Physics::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                            LayerMask mask, QueryTriggerInteraction triggers) const {
    // Clearing keeps the vector's capacity, so a reused list need not allocate again until it
    // outgrows it.
    out.clear();
    world_.overlapSphere(centre, radius, mask, triggers, out);
}

bool Physics::objectOverlapsSphere(const GameObject& object, const glm::vec3& centre, float radius,
                                   LayerMask mask, QueryTriggerInteraction triggers) const {
    return world_.objectOverlapsSphere(object, centre, radius, mask, triggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, RaycastHit* hit, QueryTriggerInteraction triggers) const {
    return world_.raycast(origin, direction, maxDistance, mask, triggers, hit);
}

bool Physics::linecast(const glm::vec3& a, const glm::vec3& b, LayerMask mask, RaycastHit* hit,
                       QueryTriggerInteraction triggers) const {
    // The direction keeps the segment's length: from (0, 0, 0) to (0, 3, 4) it is (0, 3, 4) with a
    // limit of 5. That limit must be read as a distance, not a multiple of the direction, or the
    // ray would pass b.
    return world_.raycast(a, b - a, glm::length(b - a), mask, triggers, hit);
}

}  // namespace engine
