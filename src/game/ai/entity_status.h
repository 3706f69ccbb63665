#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/sprite.h"
#include "game/ai/answer_event.h"

namespace engine {
class Transform;
}

namespace game::AISystem {

// A unit's numbers: health, invulnerability, the damage it deals and its attack period, and the
// death event. Everything units may target carries one.
class EntityStatus : public engine::Component {
  public:
    // Display name (it hides Component::name(), the object's name, on this class).
    std::string name = "Mob";
    engine::AssetRef<engine::Sprite> profile;
    float health = 100.f;
    bool isInvulnerable = false;
    float damage = 13.f;
    // Seconds from the start of one attack to the earliest start of the next.
    float attackSpeed = 3.f;

    // Raised once, at the first frame whose update finds the unit dead.
    engine::Event<> onDeath;
    // Bonus damage against a given target; with several handlers the last one's answer counts.
    AnswerEvent<float, engine::Transform*> getAdditionalDamage;

    void takeDamage(float amount);
    bool isDead() const { return health <= 0.f; }
    float dealDamage(const engine::Ref<engine::Transform>& target);

    void update() override;

  private:
    friend struct EntityStatusFields;
    bool _deadLock = false;
};

}  // namespace game::AISystem
