/*
 * Passes game calls on to the PhysicsWorld of the current World, looked up afresh on each call so
 * that no pointer outlives its world. Without one, setters do nothing and getters give a fixed
 * answer.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace engine {

glm::vec3 Physics::gravity() {
    const PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

// A value set while no world runs is lost, and gravity() goes on giving its default.
void Physics::setGravity(const glm::vec3& g) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->ignoreLayerCollision(a, b, ignore);
}

// Without a world the answer is false even for layers out of range, since the range check is the
// world's.
bool Physics::getIgnoreLayerCollision(int a, int b) {
    const PhysicsWorld* w = PhysicsWorld::current();
    return w && w->getIgnoreLayerCollision(a, b);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, out, mask, triggers);
    return out;
}

void Physics::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                            LayerMask mask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a caller's reused list never keeps old results.
    out.clear();
    if (PhysicsWorld* w = PhysicsWorld::current())
        w->overlapSphere(centre, radius, mask, triggers, out);
}

bool Physics::objectOverlapsSphere(const GameObject& object, const glm::vec3& centre, float radius,
                                   LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && w->objectOverlapsSphere(object, centre, radius, mask, triggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, RaycastHit* hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && w->raycast(origin, direction, maxDistance, mask, triggers, hit);
}

bool Physics::linecast(const glm::vec3& a, const glm::vec3& b, LayerMask mask, RaycastHit* hit,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::current();
    // The world normalises the direction, so the length only sets the reach: from (0,0,0) to
    // (3,0,4) it is 5. When a equals b it is zero and the world reports no hit.
    return w && w->raycast(a, b - a, glm::length(b - a), mask, triggers, hit);
}

}  // namespace engine
