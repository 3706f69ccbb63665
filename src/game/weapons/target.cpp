/*
 * Zeroes velocity on start, whatever was stored, so Normal-mode weapons use the resting-target
 * solver until other code sets it.
 */
#include "game/weapons/target.h"

#include "engine/reflect/type_builder.h"

namespace game {

void Target::start() { velocity = glm::vec3(0.f); }

void Target::describe(engine::TypeBuilder<Target>& t) {
    t.base<engine::Component>().field<&Target::velocity>(
        "How fast the target moves, for aiming ahead");
}

namespace {
const engine::TypeRegistration<Target> reg("Target");
}  // namespace

}  // namespace game
