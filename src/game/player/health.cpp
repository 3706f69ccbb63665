/*
 * Keeps an integer hit-point count and turns its changes into events, bar movement, flashes,
 * regeneration and respawning. Damage arrives through onTriggerEnter() or a direct TakeDamage()
 * call, which lowers the count, raises the events and starts the tweens. update() then chooses
 * between regenerating a living object and counting down to the respawn of a dead one.
 * lastDamagesTime links the two: damage sets it when regeneration is on, and healing to full
 * resets it to -1. isUpdating is shared by the bar methods, and hideCheck() waits for it to clear
 * before hiding the container.
 */
#include "game/player/health.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/io/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/game_context.h"
#include "game/player/i_projectile.h"

namespace game {

float Health::healthRegenerationRate() const {
    // A setting of 0 gives 0.1, 0.5 gives 0.1 + 19.9 * 0.5 = 10.05 and 1 gives 20. The setter
    // stores its argument unchecked, so the clamp here is what holds a setting of 3 at 20.
    return 0.1f + (20.f - 0.1f) * std::clamp(_healthRegenerationRate, 0.f, 1.f);
}

// Copied once, so onTriggerEnter() goes on comparing with this tag even if the object's tag
// changes later.
void Health::awake() { gTag = gameObject().tag; }

void Health::start() {
    if (!useHPBar) return;
    // With autoHide the container starts hidden and is brought up by the first bar update.
    if (engine::GameObject* bar = hpBarContainer.get()) bar->setActive(!autoHide);
    if (engine::UISlider* slider = hpBarSlider.get()) {
        slider->maxValue = static_cast<float>(_maxHitPoints);
        slider->setValue(static_cast<float>(_hitPoints));
    }
}

// The IDamagable form: where the hit landed and from which direction play no part in the count.
void Health::TakeDamage(int damage, glm::vec3, glm::vec3) { TakeDamage(damage); }

void Health::TakeDamage(int damage) {
    // Wide arithmetic: a huge negative damage heals past the maximum, as designed, but must not
    // wrap around into a negative count.
    const long long lowered = static_cast<long long>(_hitPoints) - damage;
    // 30 points less 50 damage is -20 and is stored as 0, which the == 0 tests for death rely on.
    // The upper bound is INT_MAX rather than _maxHitPoints, so negative damage may go past full.
    _hitPoints = static_cast<int>(std::clamp<long long>(lowered, 0, INT_MAX));
    // Raised after the count is written, so a listener such as PlayerController can ask IsDead()
    // and get the outcome of this hit.
    OnTakeDamage.raise();
    animatedBarUpdate(static_cast<float>(_hitPoints));
    if (autoBlink) damageFlash();
    if (autoRegenerate) {
        // Restarts the wait: the fraction gathered so far is dropped, and update() holds
        // regeneration back until regenerationDelay has passed from now.
        regeneratedHealth = 0.f;
        lastDamagesTime = clock().time;
        if (engine::GameObject* effect = healEffect.get(); effect && effect->activeSelf())
            effect->setActive(false);
    }
    // The count is read again after the listeners have run, so a listener that added points keeps
    // the death event from being raised.
    if (_hitPoints <= 0) {
        _hitPoints = 0;
        animatedBarUpdate(0.f);
        OnDeath.raise();
    }
}

void Health::AddHealth(int hpValue) {
    // No clamp to the game's range, but a huge value must not wrap the count around.
    _hitPoints = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(_hitPoints) + hpValue, INT_MIN, INT_MAX));
    // Unlike Heal(), this does not stop at the maximum, raises no event and leaves lastDamagesTime
    // alone, so a pending regeneration stays pending.
    animatedBarUpdate(static_cast<float>(_hitPoints));
}

void Health::Heal(int amount) {
    if (engine::GameObject* effect = healEffect.get()) effect->setActive(true);
    if (amount < 0) throw ArgumentError("Healed amount must be greater or equal to 0", "amount");
    // 95 of 100 points plus 20 is 115 and is stored as 100. The sum is made in long long so that a
    // large amount cannot overflow before the clamp, which itself needs _maxHitPoints to be at
    // least 0.
    _hitPoints = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(_hitPoints) + amount, 0, _maxHitPoints));
    immediateBarUpdate(static_cast<float>(_hitPoints));
    // Full again: -1 fails the lastDamagesTime >= 0 test in update(), so regeneration rests until
    // the next damage. The container that immediateBarUpdate() has just shown is hidden at once,
    // whatever autoHide says.
    if (_hitPoints == _maxHitPoints) {
        lastDamagesTime = -1.f;
        regeneratedHealth = 0.f;
        if (engine::GameObject* bar = hpBarContainer.get(); bar && bar->activeSelf())
            bar->setActive(false);
        if (engine::GameObject* effect = healEffect.get()) effect->setActive(false);
    }
}

void Health::RegenerateHealth() {
    isUpdating = true;
    // At 20 points per second and 0.02 s frames this adds 0.4 a frame: the third frame reaches
    // 1.2, heals 1 point and carries 0.2 over.
    regeneratedHealth += healthRegenerationRate() * clock().deltaTime;
    // Whole points only, so the value, the bar and the events stay integers at any frame rate.
    const float whole = std::floor(regeneratedHealth);
    regeneratedHealth -= whole;
    // Called for 0 whole points as well: that leaves a count within the range unchanged but keeps
    // the heal effect, and the bar if it is in use, in view between points.
    Heal(static_cast<int>(whole));
}

void Health::update() {
    // With a delay of 1 s, damage at time 10 lets regeneration begin at 11. A count of 0 is
    // excluded, so a dead object falls through to the respawn countdown instead of growing back.
    if (GameContext::isGameStart(gameObject().scene()) && lastDamagesTime >= 0.f &&
        clock().time - lastDamagesTime >= regenerationDelay && autoRegenerate && _hitPoints != 0) {
        RegenerateHealth();
        return;
    }
    // Cleared in frames without regeneration, so that a waiting hideCheck() can hide the bar.
    isUpdating = false;
    // A respawnTime of 0 makes this 0 < 0, so the object stays dead. With 3 the counter gathers
    // frame times until it reaches 3, and respawn() sets it back to 0 for the next death.
    if (_hitPoints == 0 && _respawnTimeCounter < respawnTime) {
        _respawnTimeCounter += clock().deltaTime;
        if (_respawnTimeCounter >= respawnTime) respawn();
    }
}

void Health::respawn() {
    _respawnTimeCounter = 0.f;
    // Restored before the event is raised, so its operations already find a living object.
    _hitPoints = _maxHitPoints;
    animatedBarUpdate(static_cast<float>(_hitPoints));
    _respawnEvent.raise();
    // The effect appears at the object's position with the identity rotation, as the quaternion's
    // w comes first.
    if (respawnEffect)
        engine::instantiate(gameObject().scene(), respawnEffect, transform().position(),
                            glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
    if (autoBlink) respawnFlash(2);
}

void Health::onTriggerEnter(engine::Collider& other) {
    IProjectile* bullet = other.gameObject().getComponent<IProjectile>();
    // A projectile meant for another tag is left alone, without its hit() being called. A dead
    // object takes no further hits, so a late projectile does not raise OnDeath a second time.
    if (!bullet || bullet->hitTag() != gTag || _hitPoints == 0) return;
    TakeDamage(bullet->hitDamage());
    bullet->hit();
}

// Moves the bar over one second, starting from the value the slider shows now, so a hit during a
// movement carries on from where the bar stands.
void Health::animatedBarUpdate(float value) {
    if (!useHPBar) return;
    // A missing bar must not cut the damage call short before the death event.
    engine::UISlider* barSlider = hpBarSlider.get();
    if (!barSlider) return;
    engine::UISlider& slider = *barSlider;
    // The callbacks run later, when the component or the slider may be gone, so they hold Refs and
    // test them before use.
    engine::Ref<Health> self(this);
    engine::Ref<engine::UISlider> bar(&slider);
    engine::Tween::value(gameObject(), slider.value, value, 1.f,
                         [bar](float v) {
                             if (engine::UISlider* s = bar.get()) s->setValue(v);
                         })
        .setEase(engine::EaseType::easeOutQuart)
        .setOnStart([self] {
            if (Health* h = self.get()) {
                h->isUpdating = true;
                if (engine::GameObject* c = h->hpBarContainer.get()) c->setActive(true);
            }
        })
        .setOnComplete([self] {
            if (Health* h = self.get()) {
                if (h->autoHide) h->hideCheck(h->autoHideTime);
                h->isUpdating = false;
            }
        });
}

void Health::immediateBarUpdate(float value) {
    if (!useHPBar) return;
    // Heal() comes through here, during regeneration frame by frame; the flag makes hideCheck()
    // put off hiding while that goes on.
    isUpdating = true;
    if (engine::GameObject* c = hpBarContainer.get(); c && !c->activeSelf()) c->setActive(true);
    if (engine::UISlider* slider = hpBarSlider.get()) slider->setValue(value);
}

// Looks once after the delay and hides the container if the bar is at rest. Otherwise it books
// another look autoHideTime later, and so on until the bar has settled.
void Health::hideCheck(float delay) {
    engine::Ref<Health> self(this);
    engine::Tween::delayedCall(gameObject(), delay, [self] {
        Health* h = self.get();
        if (!h) return;
        if (h->isUpdating)
            h->hideCheck(h->autoHideTime);
        else if (engine::GameObject* c = h->hpBarContainer.get())
            c->setActive(false);
    });
}

void Health::damageFlash() {
    // A hit during a flash starts no second one, which would take the half-changed colour as its
    // starting colour.
    if (isBlink) return;
    engine::MeshRenderer* modelRenderer = modelSkinnedMeshRenderer.get();
    if (!modelRenderer) return;
    engine::MeshRenderer& model = *modelRenderer;
    // Marked at once as well as on start, so two hits in one frame do not stack two flashes.
    isBlink = true;
    engine::Ref<Health> self(this);
    engine::Ref<engine::MeshRenderer> renderer(&model);
    engine::Tween::value(model.gameObject(), model.color, blinkColor, 0.1f,
                         [renderer](const engine::Color& c) {
                             if (engine::MeshRenderer* r = renderer.get()) r->color = c;
                         })
        .setEase(engine::EaseType::easeOutExpo)
        .setLoopPingPong(1)
        .setOnStart([self] {
            if (Health* h = self.get()) h->isBlink = true;
        })
        .setOnComplete([self] {
            if (Health* h = self.get()) h->isBlink = false;
        });
}

// Flashes towards opaque white. While it runs, isBlink makes damageFlash() ignore hits, so the two
// do not compete for the model's colour.
void Health::respawnFlash(int count) {
    engine::MeshRenderer* modelRenderer = modelSkinnedMeshRenderer.get();
    if (!modelRenderer) return;
    engine::MeshRenderer& model = *modelRenderer;
    engine::Ref<Health> self(this);
    engine::Ref<engine::MeshRenderer> renderer(&model);
    engine::Tween::value(model.gameObject(), model.color, engine::Color{1.f, 1.f, 1.f, 1.f}, 0.4f,
                         [renderer](const engine::Color& c) {
                             if (engine::MeshRenderer* r = renderer.get()) r->color = c;
                         })
        .setEase(engine::EaseType::easeOutExpo)
        .setLoopPingPong(count)
        .setOnStart([self] {
            if (Health* h = self.get()) h->isBlink = true;
        })
        .setOnComplete([self] {
            if (Health* h = self.get()) h->isBlink = false;
        });
}

// A static member rather than a lambda at the registration, because it names private fields such
// as _hitPoints. The conditions passed to requiredField tie a reference to the setting that uses
// it.
void Health::describe(engine::TypeBuilder<Health>& t) {
    t.base<engine::Component>()
        .field<&Health::_hitPoints>("Hit points now; 0 is dead")
        .field<&Health::_maxHitPoints>("Hit points when full")
        .field<&Health::useHPBar>("The hit-point bar follows the hit points")
        .field<&Health::autoHide>("The bar hides itself after a change")
        .field<&Health::autoHideTime>("Seconds the bar stays up after a change")
        .atLeast(0)
        .requiredField<&Health::hpBarContainer>(
            "The bar's container, shown and hidden whole",
            [](const Health& h) { return h.useHPBar || h.autoRegenerate; })
        .requiredField<&Health::hpBarSlider>("The hit-point bar",
                                             [](const Health& h) { return h.useHPBar; })
        .field<&Health::isUpdating>("Set by the game: the bar is moving")
        .field<&Health::autoBlink>("The model flashes when hit")
        .requiredField<&Health::modelSkinnedMeshRenderer>(
            "Model whose colour flashes", [](const Health& h) { return h.autoBlink; })
        .field<&Health::blinkColor>("Colour of the hit flash")
        .field<&Health::isBlink>("Set by the game: a flash is running")
        .field<&Health::autoRegenerate>("Hit points grow back after a while without damage")
        .field<&Health::_healthRegenerationRate>(
            "Regeneration speed, 0..1 for 0.1 to 20 hit points per second")
        .range(0, 1)
        .requiredField<&Health::healEffect>("Object shown while healing",
                                            [](const Health& h) { return h.autoRegenerate; })
        .field<&Health::regenerationDelay>("Seconds without damage before regeneration begins")
        .atLeast(0)
        .field<&Health::lastDamagesTime>("Set by the game: game time of the last damage")
        .field<&Health::regeneratedHealth>(
            "Set by the game: the fraction of a hit point regenerated so far")
        .field<&Health::gTag>(
            "Set by the game: the object's tag, matched against projectiles' target tag")
        .field<&Health::autoRespawn>("Kept for old scenes: respawning follows respawnTime")
        .field<&Health::respawnTime>(
            "Seconds after death until full hit points return; 0 for never")
        .atLeast(0)
        .field<&Health::_respawnTimeCounter>("Set by the game: seconds since death")
        .field<&Health::respawnEffect>("Effect created on respawning")
        .field<&Health::_respawnEvent>("Operations called in order on respawning");
    // The casts choose between the two overloads, as &Health::TakeDamage alone would be ambiguous.
    t.method<static_cast<void (Health::*)(int)>(&Health::TakeDamage)>(
         "TakeDamage", "Loses hit points; at 0 the object dies")
        .method<static_cast<void (Health::*)(int, glm::vec3, glm::vec3)>(&Health::TakeDamage)>(
            "TakeDamage", "Loses hit points where a hit landed")
        .method<&Health::GetHealth>("GetHealth", "Hit points now")
        .method<&Health::GetMaxHealth>("GetMaxHealth", "Hit points when full")
        .method<&Health::AddHealth>(
            "AddHealth", "Adds (or with a negative amount takes) hit points, without limit")
        .method<&Health::Heal>("Heal",
                               "Adds hit points up to the full amount; refuses a negative amount")
        .method<&Health::RegenerateHealth>("RegenerateHealth", "One frame of regeneration");
}

namespace {
const engine::TypeRegistration<Health> reg("Health");
}  // namespace

}  // namespace game
