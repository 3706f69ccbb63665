/*
 * Makes a station that goes from being built straight into its first round of work. After that
 * round, stopFire clears isFire and shows the work needs, and the player's carried items start the
 * next round once they complete the set.
 */
#include "game/stations/weapon_controller.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "game/resources/resource_component.h"
#include "game/resources/stack_controller.h"

namespace game {

// Even a station built in the editor goes through a full cycle of work, so it fires at once.
void WeaponController::BuildThis(bool isStart) {
    build(isStart);
    // Passing false lets the work step spawn the effect and raise the build event even where
    // isStart kept build from doing so; _buildEventWorked limits the event to one raise. The step
    // needs no fed items, so the first round costs only the build.
    WorkThis(false);
}

void WeaponController::sendItem(ResourceComponent& item) { item.sendToWeapon(*this); }

void WeaponController::describe(engine::TypeBuilder<WeaponController>& t) {
    t.base<engine::Component>();
    WeaponController::describeFlags(t);
    WeaponController::describeParts(t);
    WeaponController::describePlayerStack(t);
    t.method<&WeaponController::Initialization>("Initialization",
                                                "Sets the station up for the round")
        .method<&WeaponController::BuildThis>("BuildThis", "Builds the station")
        .method<&WeaponController::WorkThis>("WorkThis", "Starts a round of firing")
        .method<&WeaponController::showForBuildThis>("showForBuildThis",
                                                     "Reveals the station for building")
        .method<&WeaponController::startFire>("startFire", "Starts firing")
        .method<&WeaponController::stopFire>(
            "stopFire", "Stops firing and asks to be fed again (called by its turrets)")
        .method<&WeaponController::stopFireAndWork>(
            "stopFireAndWork", "Stops the station for good (the round is over)");
}

namespace {
const engine::TypeRegistration<WeaponController> reg("WeaponController");
}  // namespace

}  // namespace game
