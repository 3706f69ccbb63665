/*
 * Turns trigger events into station visits: entering and leaving animate the marker, and staying
 * passes the player to playerStays of the derived station. isWait gates this: derived stations
 * clear it while a hand-over is pending.
 */
#include "game/stations/station.h"

#include "engine/physics/collider.h"
#include "game/resources/stack_controller.h"
#include "game/stations/hand_over.h"

namespace game {

void Station::showForBuildThis() { HandOver::reveal(gameObject(), onBuildFocusCam); }

// Any stack swells the marker; only the player's is handed anything.
void Station::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().getComponent<StackController>())
        HandOver::showArea(areaVisual, AreaComponent::ActionType::Enter);
}

void Station::onTriggerStay(engine::Collider& other) {
    if (!isWait) return;
    if (StackController* player = HandOver::playerStackOf(other)) playerStays(*player);
}

void Station::onTriggerExit(engine::Collider& other) {
    StackController* stack = other.gameObject().getComponent<StackController>();
    // A player's stack found here means stack is set too, as both come from the same object.
    if (!isWait && HandOver::playerStackOf(other)) {
        playerLeavesWaiting(*stack);
        isWait = true;
        stack->remapStackList();
    } else if (stack) {
        if (engine::GameObject* full = stack->fullUIContainer.get()) full->setActive(false);
        stack->remapStackList();
    }
    if (stack) HandOver::showArea(areaVisual, AreaComponent::ActionType::Exit);
}

// By default a pending wait runs on after the visit.
void Station::playerLeavesWaiting(StackController&) {}

}  // namespace game
