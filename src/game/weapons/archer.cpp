/*
 * Adapts the ballistic weapon to an archer through its hooks: when it may shoot, where it aims,
 * and what happens once an arc is found.
 */
#include "game/weapons/archer.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_context.h"
#include "game/player/player_controller.h"
#include "game/weapons/target.h"

namespace game {

namespace {
const glm::vec3 kAimAbove(0.f, 1.f, 0.f);
}  // namespace

bool Archer::ready() const {
    // A held archer stops here without looking for the player. A scene without a player counts the
    // same as a dead one: the archer is not ready.
    if (paused) return false;
    const PlayerController* player = GameContext::player(gameObject().scene());
    return player != nullptr && player->IsLive();
}

glm::vec3 Archer::aimPointOf(const Target& target) const {
    // Lifts the base weapon's aim point along the world's up axis, so (4, 0, 7) becomes (4, 1, 7)
    // however the target is turned.
    return BallisticWeapon::aimPointOf(target) + kAimAbove;
}

// The draw starts as soon as there is an arc, before the arrow exists.
void Archer::solved() { _animatorWeapon->setTrigger("Fire"); }

void Archer::describe(engine::TypeBuilder<Archer>& t) {
    t.base<engine::Component>()
        .field<&Archer::draw>("Kept for old scenes; has no effect")
        .field<&Archer::paused>("The archer holds fire")
        .field<&Archer::_animatorWeapon>("The archer's animator; gets \"Fire\"")
        .field<&Archer::_damage>("Damage each arrow deals")
        .field<&Archer::_fireCount>("Set by the game: arrows shot since the last reset")
        .field<&Archer::_fireMaxCount>("Arrows per feeding")
        .atLeast(0);
    Archer::describeCycleFields(t);
    Archer::describeOperations(t);
}

namespace {
const engine::TypeRegistration<Archer> reg("Archer");
}  // namespace

}  // namespace game
