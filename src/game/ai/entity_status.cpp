#include "game/ai/entity_status.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace game::AISystem {

void EntityStatus::takeDamage(float amount) {
    if (!isInvulnerable) health -= amount;
}

float EntityStatus::dealDamage(const engine::Ref<engine::Transform>& target) {
    return damage + getAdditionalDamage.ask(target.get()).value_or(0.f);
}

void EntityStatus::update() {
    if (!isDead() || _deadLock) return;
    // Locked before raising, so a handler that looks again still sees the death as told.
    _deadLock = true;
    onDeath.raise();
}

struct EntityStatusFields {
    static void describe(engine::TypeBuilder<EntityStatus>& t) {
        t.base<engine::Component>()
            .field("name", &EntityStatus::name)
            .field("profile", &EntityStatus::profile)
            .field("health", &EntityStatus::health)
            .field("isInvulnerable", &EntityStatus::isInvulnerable)
            .field("damage", &EntityStatus::damage)
            .field("attackSpeed", &EntityStatus::attackSpeed)
            .field("_deadLock", &EntityStatus::_deadLock);
        t.method<&EntityStatus::takeDamage>("takeDamage")
            .method<&EntityStatus::isDead>("isDead")
            .method<&EntityStatus::dealDamage>("dealDamage");
    }
};

namespace {
const engine::TypeRegistration<EntityStatus> reg("EntityStatus",
                                                 [](engine::TypeBuilder<EntityStatus>& t) {
                                                     EntityStatusFields::describe(t);
                                                 });
}  // namespace

}  // namespace game::AISystem
