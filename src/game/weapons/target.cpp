/*
 * Holds the velocity that weapons read to aim ahead, and registers the component and that field
 * for reflection.
 */
#include "game/weapons/target.h"

#include "engine/reflect/type_builder.h"

namespace game {

// A velocity set before this call is discarded.
void Target::start() { _velocity = glm::vec3(0.f); }

struct TargetFields {
    static void describe(engine::TypeBuilder<Target>& t) {
        t.base<engine::Component>().field("velocity", &Target::_velocity,
                                          "How fast the target moves, for aiming ahead");
    }
};

namespace {
const engine::TypeRegistration<Target> reg("Target", [](engine::TypeBuilder<Target>& t) {
    TargetFields::describe(t);
});
}  // namespace

}  // namespace game
