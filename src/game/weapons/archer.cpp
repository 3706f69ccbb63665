#include "game/weapons/archer.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/weapons/target.h"

namespace game {

namespace {
const glm::vec3 kAimAbove(0.f, 1.f, 0.f);
}  // namespace

bool Archer::ready() const {
    if (paused) return false;
    const GameManager* gm = GameManager::Instance();
    const PlayerController* player = gm ? gm->playerController.get() : nullptr;
    return player != nullptr && player->IsLive();
}

glm::vec3 Archer::aimPointOf(const Target& target) const {
    return BallisticWeapon::aimPointOf(target) + kAimAbove;
}

// The draw starts as soon as there is an arc, before the arrow exists.
void Archer::solved() { _animatorWeapon->setTrigger("Fire"); }

struct ArcherFields {
    static void describe(engine::TypeBuilder<Archer>& t) {
        t.base<engine::Component>()
            .field("draw", &Archer::draw)
            .field("paused", &Archer::paused)
            .field("_animatorWeapon", &Archer::_animatorWeapon)
            .field("_damage", &Archer::_damage)
            .field("_fireCount", &Archer::_fireCount)
            .field("_fireMaxCount", &Archer::_fireMaxCount);
        Archer::describeCycleFields(t);
        Archer::describeOperations(t);
    }
};

namespace {
const engine::TypeRegistration<Archer> reg("Archer", [](engine::TypeBuilder<Archer>& t) {
    ArcherFields::describe(t);
});
}  // namespace

}  // namespace game
