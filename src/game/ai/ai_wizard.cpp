/*
 * Splits an attack in two: the inherited onAttack only starts the animation, and the projectile
 * appears when that animation calls animAttack.
 */
#include "game/ai/ai_wizard.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "game/ai/bullet.h"
#include "game/ai/entity_status.h"

namespace game::AISystem {

void AIWizard::init() {
    // Filled in once, before the tree is built, so that the require() in animAttack finds a launch
    // point even when none was set.
    if (!projectilePoint) projectilePoint = &transform();
}

void AIWizard::animAttack() {
    Bullet& bullet = Bullet::instantiate(projectile, *this);
    bullet.init(target, status().dealDamage(target));
    bullet.gameObject().setActive(true);
    bullet.transform().setPosition(projectilePoint.require().position());
}

void AIWizard::describe(engine::TypeBuilder<AIWizard>& t) {
    t.base<AIController>()
        .requiredField<&AIWizard::projectile>(
            "Template of the spell the caster throws (carries AISystem.Bullet)")
        .field<&AIWizard::projectilePoint>("Where spells start; the caster itself when empty");
}

namespace {
const engine::TypeRegistration<AIWizard> reg("AIWizard");
}  // namespace

}  // namespace game::AISystem
