/*
 * Turns off collisions between objects that are both on kLayer, as soon as the component awakes.
 */
#include "game/utilities/set_physics_layers_matrix.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"

namespace game {

void SetPhysicsLayersMatrix::awake() {
    // Naming the layer twice leaves its collisions with other layers alone.
    engine::Physics::of(world()).ignoreLayerCollision(kLayer, kLayer, true);
}

namespace {
const engine::TypeRegistration<SetPhysicsLayersMatrix> reg(
    "SetPhysicsLayersMatrix",
    [](engine::TypeBuilder<SetPhysicsLayersMatrix>& t) { t.base<engine::Component>(); });
}  // namespace

}  // namespace game
