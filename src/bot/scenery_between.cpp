#include "bot/scenery_between.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace bot {

namespace {

// Above the items lying on the ground, below the top of any fence the character cannot step over.
constexpr float kKneeHeight = 0.6f;

}  // namespace

Scenery sceneryBetween(const glm::vec3& goal, const glm::vec3& player) {
    const glm::vec3 from(goal.x, player.y + kKneeHeight, goal.z);
    const glm::vec3 to(player.x, player.y + kKneeHeight, player.z);
    engine::RaycastHit hit;
    // From the goal's side: the line then ends inside the character's own capsule, which it
    // would otherwise meet first. The bot runs in the input stage of the world it plays.
    if (!engine::Physics::of(engine::World::current())
             .linecast(from, to, engine::Physics::defaultRaycastLayers(), &hit,
                       engine::QueryTriggerInteraction::Ignore) ||
        hit.rigidbody)
        return {};
    return {hit.collider, hit.normal};
}

}  // namespace bot
