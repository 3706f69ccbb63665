/*
 * Fits the shared behaviour tree to a unit that stands still: the movement hooks do nothing and
 * isMoving is false, so a target in range leads straight to onAttack, which launches the
 * projectile itself without an animation. Guardians report their deaths through an event, and each
 * report recomputes whether the tower can be hurt.
 */
#include "game/ai/ai_tower.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routines.h"
#include "game/ai/bullet.h"
#include "game/ai/entity_status.h"

namespace game::AISystem {

void AITower::init() {
    status().isInvulnerable = !entity.empty();
    for (const engine::Ref<EntityStatus>& guardian : entity)
        if (EntityStatus* g = guardian.get()) g->onDeath.subscribe<&AITower::onGuardianDeath>(this);
}

// A guardian that is gone protects nothing, like one that died.
bool AITower::anyGuardianAlive() const {
    return std::any_of(entity.begin(), entity.end(),
                       [](const engine::Ref<EntityStatus>& g) { return g && !g->isDead(); });
}

// With two guardians, the first death leaves the tower invulnerable and the second lifts it. This
// needs isDead to be true already when onDeath is raised.
void AITower::onGuardianDeath() { status().isInvulnerable = anyGuardianAlive(); }

void AITower::onAttack() {
    Bullet& bullet = Bullet::instantiate(projectile, *this);
    // The damage is worked out at launch and travels with the bullet.
    bullet.init(target, status().dealDamage(target));
    bullet.transform().setPosition(transform().position());
}

void AITower::onDeath() {
    if (deathEffect) {
        engine::GameObject& effect = engine::instantiate(gameObject().scene(), deathEffect);
        effect.transform().setPosition(transform().position());
    }
    engine::Routines::start(*this, vanish());
}

engine::Routine AITower::vanish() {
    co_await engine::WaitSeconds{delayOnVanish};
    // A tower at the top of the scene has no parent to hide. No wait follows, so both objects go
    // off in the same step.
    if (engine::Transform* parent = transform().parent(); disableParentOnDeath && parent)
        parent->gameObject().setActive(false);
    gameObject().setActive(false);
}

void AITower::describe(engine::TypeBuilder<AITower>& t) {
    t.base<AIController>()
        .requiredField<&AITower::projectile>(
            "Template of the projectile the tower shoots (carries AISystem.Bullet)")
        .field<&AITower::entity>(
            "Units guarding the tower: it cannot be hurt while any of them lives")
        .field<&AITower::disableParentOnDeath>("A fallen tower also hides its parent object")
        .requiredField<&AITower::deathEffect>("Effect created where the tower falls");
}

namespace {
const engine::TypeRegistration<AITower> reg("AITower");
}  // namespace

}  // namespace game::AISystem
