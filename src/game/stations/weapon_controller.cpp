/*
 * Binds weapon stations to the shared StationFeeding code: trigger callbacks and public operations
 * hand it the station, which carries all the state. The difference from a tech building lies in
 * BuildThis, which goes straight on to a round of work. After that the cycle runs through
 * stopFire, which ends a round and opens the station for feeding again. As in the tech building,
 * awake initializes and start looks for the player's stack.
 */
#include "game/stations/weapon_controller.h"

#include "engine/reflect/type_builder.h"
#include "game/stations/station_feeding.h"

namespace game {

using Feeding = StationFeeding<WeaponController>;

void WeaponController::Initialization() { Feeding::initialize(*this); }

void WeaponController::awake() { Initialization(); }

void WeaponController::start() { Feeding::findPlayerStack(*this); }

void WeaponController::onTriggerEnter(engine::Collider& other) { Feeding::enter(*this, other); }
void WeaponController::onTriggerStay(engine::Collider& other) { Feeding::stay(*this, other); }
void WeaponController::onTriggerExit(engine::Collider& other) { Feeding::exit(*this, other); }

// Even a station built in the editor goes through a full cycle of work, so it fires at once.
void WeaponController::BuildThis(bool isStart) {
    // Building has to come first, as the round of work that follows belongs to a built station.
    Feeding::build(*this, isStart);
    // Passes false whatever isStart was, so a station built at start is not treated as a special
    // case here.
    WorkThis(false);
}

void WeaponController::WorkThis(bool isStart) { Feeding::work(*this, isStart); }

void WeaponController::showForBuildThis() { Feeding::showForBuildThis(*this); }

// Sets the flag alone; the turrets are started through the bound work event.
void WeaponController::startFire() { isFire = true; }

void WeaponController::stopFire() { Feeding::stopFire(*this); }

// The win flag is ignored, so the station stops alike however the round ended.
void WeaponController::stopFireAndWork(bool) { Feeding::stopFireAndWork(*this); }

// The overload point for the shared feeding code: it calls sendItem on any station, and this
// version picks the weapon route. The item must have a ResourceComponent, since the result is not
// checked.
void WeaponController::sendItem(engine::GameObject& item) {
    item.getComponent<ResourceComponent>()->sendToWeapon(*this);
}

// A friend of WeaponController, which lets it reach the protected describe functions inherited
// from StationSettings.
struct WeaponControllerFields {
    static void describe(engine::TypeBuilder<WeaponController>& t) {
        t.base<engine::Component>();
        // The three shared runs follow each other directly, as this class adds no fields of its
        // own.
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
};

namespace {
// The lambda forwards to the befriended struct because a lambda at namespace scope has no access
// to protected members.
const engine::TypeRegistration<WeaponController> reg("WeaponController",
                                                     [](engine::TypeBuilder<WeaponController>& t) {
                                                         WeaponControllerFields::describe(t);
                                                     });
}  // namespace

}  // namespace game
