/*
 * Adds the gun's show and the link to its station to the shared search, aim and fire cycle, whose
 * update calls these hooks. A launched shot plays a sound, triggers the animator and hides the
 * loaded ammunition until the cool-down ends. On the last shot of an allowance the station is told
 * first and the launch effects follow.
 */
#include "game/weapons/turret.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_sounds.h"
#include "game/stations/weapon_controller.h"
#include "game/weapons/target.h"

namespace game {

namespace {
// The recoil: the gun squashes along its length and springs back once.
constexpr float kRecoilScaleZ = 0.7f;
constexpr float kRecoilSeconds = 0.5f;
}  // namespace

// Leaves the shot count and cycle state alone and does not notify the station, so startFire can
// resume mid-cycle.
void Turret::stopTurret() { paused = true; }

void Turret::launched() {
    GameSounds::play(world(), "shot");
    _animatorWeapon->setTrigger("Fire");
    if (_animationStoneObj) _animationStoneObj->setActive(false);
    if (_useFireAnimation)
        engine::Tween::scaleZ(_animatorWeapon->gameObject(), kRecoilScaleZ, kRecoilSeconds)
            .setEase(engine::EaseType::easeInOutBack)
            .setLoopPingPong(1);
}

// Loaded again once the cool-down is over.
void Turret::reloaded() {
    if (_animationStoneObj) _animationStoneObj->setActive(true);
}

// Runs with paused already set, and not only after a shot: with _fireMaxCount 0, resetFire
// compares 0 with 0 and lands here at once.
void Turret::allowanceUsed() { weaponController->stopFire(); }

void Turret::describe(engine::TypeBuilder<Turret>& t) {
    t.base<engine::Component>()
        .field<&Turret::draw>("Kept for old scenes; has no effect")
        .field<&Turret::paused>("The turret holds fire")
        .requiredField<&Turret::weaponController>("Station the turret belongs to")
        .field<&Turret::_useFireAnimation>("The gun recoils on each shot")
        .requiredField<&Turret::_animatorWeapon>("The gun's animator; gets \"Fire\" and recoils")
        .field<&Turret::_animationStoneObj>("Ammunition shown in the gun, hidden on each shot")
        .field<&Turret::_fireCount>("Set by the game: shots since the last reset")
        .field<&Turret::_fireMaxCount>("Shots per feeding")
        .atLeast(0)
        .field<&Turret::_damage>("Damage each shot deals")
        .atLeast(0);
    Turret::describeCycleFields(t);
    Turret::describeOperations(t);
    t.method<&Turret::stopTurret>("stopTurret", "Stops the turret");
}

namespace {
const engine::TypeRegistration<Turret> reg("Turret");
}  // namespace

}  // namespace game
