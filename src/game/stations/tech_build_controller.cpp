/*
 * Runs a building that grows by being fed: the engine callbacks and the public operations pass the
 * building to the shared StationFeeding code, and only levelling is done here. When the work event
 * is bound to levelUP, a finished feeding raises the level, raises the price of the next one and,
 * after a pause, calls stopFire to ask for resources again. Setup is split between awake, which
 * initializes the building, and start, which looks for the player's stack.
 */
#include "game/stations/tech_build_controller.h"

#include <string>

#include "engine/reflect/type_builder.h"
#include "game/stations/station_feeding.h"

namespace game {

using Feeding = StationFeeding<TechBuildController>;

// Goes through levelText unconditionally, so the label must be assigned before the first call.
// Writing _level directly would leave the old text showing.
void TechBuildController::setLevel(std::int32_t value) {
    _level = value;
    levelText->text = "LEVEL " + std::to_string(value);
}

void TechBuildController::Initialization() { Feeding::initialize(*this); }

void TechBuildController::awake() { Initialization(); }

void TechBuildController::start() { Feeding::findPlayerStack(*this); }

void TechBuildController::onTriggerEnter(engine::Collider& other) { Feeding::enter(*this, other); }
void TechBuildController::onTriggerStay(engine::Collider& other) { Feeding::stay(*this, other); }
void TechBuildController::onTriggerExit(engine::Collider& other) { Feeding::exit(*this, other); }

// Built, the building waits to be fed: it has nothing to fire, so no work starts here.
void TechBuildController::BuildThis(bool isStart) { Feeding::build(*this, isStart); }

void TechBuildController::WorkThis(bool isStart) { Feeding::work(*this, isStart); }

void TechBuildController::showForBuildThis() { Feeding::showForBuildThis(*this); }

// Only raises the flag; the counterpart stopFire runs the shared code that reopens feeding.
void TechBuildController::startFire() { isFire = true; }

void TechBuildController::stopFire() { Feeding::stopFire(*this); }

// The argument is ignored: a won and a lost round stop the building in the same way.
void TechBuildController::stopFireAndWork(bool) { Feeding::stopFireAndWork(*this); }

void TechBuildController::levelUP() {
    setLevel(level() + 1);
    // The effect is optional. The quaternion takes w first, so 1, 0, 0, 0 is the identity
    // rotation.
    if (levelUpEffect)
        engine::instantiate(levelUpEffect, transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f),
                            nullptr);
    // Must come before the delayed stopFire, so that the building reopens with the raised counts
    // and not with the old ones.
    IncreaseResources();
    // The building shows its new needs only after the level-up has had its moment.
    engine::Tween::delayedCall(gameObject(), kReopenAfterLevelUp, [this] { stopFire(); });
}

void TechBuildController::IncreaseResources() {
    // Iterates by reference, since a copy would lose the change. A requirement of 5 becomes 7,
    // then 9; an empty list stays empty.
    for (Stack& record : _stackWork)
        record.setResourceBuildRequiredCount(record.resourceBuildRequiredCount() + 2);
}

// The item must carry a ResourceComponent, because the lookup result is used without a check.
void TechBuildController::sendItem(engine::GameObject& item) {
    item.getComponent<ResourceComponent>()->sendToTechBuild(*this);
}

struct TechBuildControllerFields {
    static void describe(engine::TypeBuilder<TechBuildController>& t) {
        using T = TechBuildController;
        // The base comes first, then the shared runs with this class's own fields between them:
        // _level follows the flags, and the level-up effect and label follow the parts.
        t.base<engine::Component>();
        T::describeFlags(t);
        t.field("_level", &T::_level, "Level of the building");
        T::describeParts(t);
        t.field("levelUpEffect", &T::levelUpEffect, "Effect created on every level up")
            .field("levelText", &T::levelText, "Label that shows the level");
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
};

namespace {
// Constructed during static initialization, which is what makes the type known by its name;
// nothing else refers to this object.
const engine::TypeRegistration<TechBuildController> reg(
    "TechBuildController",
    [](engine::TypeBuilder<TechBuildController>& t) { TechBuildControllerFields::describe(t); });
}  // namespace

}  // namespace game
