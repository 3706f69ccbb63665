/*
 * Keeps a unit's health and turns its loss into a single death event. Damage only lowers the
 * number; a later update notices that health is at or below 0 and raises onDeath, with _deadLock
 * remembering that this was done.
 */
#include "game/ai/entity_status.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace game::AISystem {

// Health may drop below 0: nothing clamps it, and isDead tests for 0 or less.
void EntityStatus::takeDamage(float amount) {
    if (!isInvulnerable) health -= amount;
}

// Only computes a figure and leaves the target untouched. With damage 13 and an answered bonus of
// 5 it returns 18; with no answer it returns 13.
float EntityStatus::dealDamage(const engine::Ref<engine::Transform>& target) {
    return damage + getAdditionalDamage.ask(target.get()).value_or(0.f);
}

void EntityStatus::update() {
    if (!isDead() || _deadLock) return;
    // Locked before raising, so a handler that looks again still sees the death as told.
    _deadLock = true;
    onDeath.raise();
}

void EntityStatus::describe(engine::TypeBuilder<EntityStatus>& t) {
    t.base<engine::Component>()
        .field<&EntityStatus::name>("Display name of the unit")
        .field<&EntityStatus::profile>("Portrait sprite of the unit")
        .field<&EntityStatus::health>("Hit points; the unit dies at 0")
        .field<&EntityStatus::isInvulnerable>("Damage is ignored while this is on")
        .field<&EntityStatus::damage>("Base damage of the unit's attacks")
        .field<&EntityStatus::attackSpeed>("Seconds from the start of one attack to the next")
        .atLeast(0)
        .field<&EntityStatus::_deadLock>("Set by the game: the death was already announced");
    t.method<&EntityStatus::takeDamage>("takeDamage", "Loses this much health unless invulnerable")
        .method<&EntityStatus::isDead>("isDead", "Whether health has reached 0")
        .method<&EntityStatus::dealDamage>("dealDamage", "The damage of one attack");
}

namespace {
const engine::TypeRegistration<EntityStatus> reg("EntityStatus");
}  // namespace

}  // namespace game::AISystem
