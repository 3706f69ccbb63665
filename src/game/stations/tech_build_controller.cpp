/*
 * Runs a building that levels up by being fed, on top of the shared feeding, build and work steps.
 * A completed feeding starts work, which shuts the building to further items; a work event bound
 * to levelUP then raises the level and the amounts asked for. The delayed stopFire opens the
 * building again and shows the new amounts.
 */
#include "game/stations/tech_build_controller.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/resources/resource_component.h"
#include "game/resources/stack_controller.h"

namespace game {

void TechBuildController::setLevel(std::int32_t value) {
    _level = value;
    levelText->text = "LEVEL " + std::to_string(value);
}

// Built, the building waits to be fed: it has nothing to fire, so no work starts here.
void TechBuildController::BuildThis(bool isStart) { build(isStart); }

void TechBuildController::levelUP() {
    setLevel(level() + 1);
    if (levelUpEffect)
        engine::instantiate(gameObject().scene(), levelUpEffect, transform().position(),
                            glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
    // Done before the delay so that the panel stopFire shows has the new amounts. When the work
    // event leads here, the counts are still full: 3 of 3 becomes 3 of 5, and the work step then
    // resets the count to 0.
    IncreaseResources();
    // The building shows its new needs only after the level-up has had its moment.
    engine::Tween::delayedCall(gameObject(), kReopenAfterLevelUp, [this] {
        // Clears isFire, which the work step sets only after raising its event; cleared at once,
        // it would be set again.
        stopFire();
    }).setOwner(*this);
}

void TechBuildController::IncreaseResources() {
    // A kind that asked for 0 was skipped by the hand-overs; at 2 it is asked for as well.
    for (Stack& record : _stackWork)
        record.setResourceBuildRequiredCount(record.resourceBuildRequiredCount() + 2);
}

void TechBuildController::sendItem(ResourceComponent& item) { item.sendToTechBuild(*this); }

void TechBuildController::describe(engine::TypeBuilder<TechBuildController>& t) {
    using T = TechBuildController;
    t.base<engine::Component>();
    // The shared fields come in pieces so that the building's own can sit between them in the
    // registered order.
    T::describeFlags(t);
    t.field<&T::_level>("Level of the building");
    T::describeParts(t);
    t.field<&T::levelUpEffect>("Effect created on every level up")
        .field<&T::levelText>("Label that shows the level");
    T::describePlayerStack(t);
    t.method<&T::Initialization>("Initialization", "Sets the building up for the round")
        .method<&T::BuildThis>("BuildThis", "Builds the building")
        .method<&T::WorkThis>("WorkThis", "Starts a round of work")
        .method<&T::showForBuildThis>("showForBuildThis", "Reveals the building for building")
        .method<&T::startFire>("startFire", "Starts working")
        .method<&T::stopFire>("stopFire", "Asks to be fed again")
        .method<&T::stopFireAndWork>("stopFireAndWork",
                                     "Stops working for good (the round is over)")
        .method<&T::levelUP>("levelUP", "Raises the level by one");
}

namespace {
const engine::TypeRegistration<TechBuildController> reg("TechBuildController");
}  // namespace

}  // namespace game
