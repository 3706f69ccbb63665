#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/reflect/values.h"
#include "engine/ui/ui_widgets.h"
#include "game/player/i_damagable.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// An argument that an operation refuses, with the name of the parameter.
class ArgumentError : public std::invalid_argument {
  public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

  private:
    std::string paramName_;
};

// Integer hit points shared by the player and the castles: damage from matching projectiles, the
// damage and death events, a bar that can hide itself, hit flashes, regeneration and respawn.
class Health : public engine::Component, public IDamagable {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Health>& t);

    engine::Event<> OnTakeDamage;
    engine::Event<> OnDeath;

    bool useHPBar = true;
    bool autoHide = false;
    float autoHideTime = 1.f;
    engine::Ref<engine::GameObject> hpBarContainer;
    engine::Ref<engine::UISlider> hpBarSlider;
    bool autoBlink = false;
    engine::Ref<engine::MeshRenderer> modelSkinnedMeshRenderer;
    engine::Color blinkColor{0.f, 0.f, 0.f, 0.f};
    bool autoRegenerate = false;
    engine::Ref<engine::GameObject> healEffect;
    bool autoRespawn = false;
    engine::ObjectTemplate respawnEffect;
    engine::BoundEvent _respawnEvent;

    // Hit points per second: 0.1 to 20 over the 0..1 setting.
    float healthRegenerationRate() const;
    void setHealthRegenerationRate(float raw) { _healthRegenerationRate = raw; }
    bool IsDead() const { return _hitPoints == 0; }

    void TakeDamage(int damage);
    void TakeDamage(int damage, glm::vec3 hitPoint, glm::vec3 hitDirection) override;
    int GetHealth() const { return _hitPoints; }
    int GetMaxHealth() const { return _maxHitPoints; }
    void AddHealth(int hpValue);
    // Throws ArgumentError for a negative amount.
    void Heal(int amount);
    void RegenerateHealth();

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Read access for tests and dumps.
    bool updating() const { return isUpdating; }
    bool blinking() const { return isBlink; }
    float lastDamageTime() const { return lastDamagesTime; }
    float regeneratedFraction() const { return regeneratedHealth; }
    float respawnTimeCounter() const { return _respawnTimeCounter; }
    // Seconds from death to respawn (the respawn notice counts them down).
    float respawnDelay() const { return respawnTime; }
    const std::string& ownTag() const { return gTag; }

  private:
    void animatedBarUpdate(float value);
    void immediateBarUpdate(float value);
    void hideCheck(float delay);
    void damageFlash();
    void respawnFlash(int count);
    void respawn();

    int _hitPoints = 100;
    int _maxHitPoints = 100;
    bool isUpdating = false;
    bool isBlink = false;
    float _healthRegenerationRate = 0.f;
    float regenerationDelay = 1.f;
    float lastDamagesTime = -1.f;
    float regeneratedHealth = 0.f;
    std::string gTag;
    float respawnTime = 0.f;
    float _respawnTimeCounter = 0.f;
};

}  // namespace game
