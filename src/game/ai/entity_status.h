#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder_fwd.h"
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
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<EntityStatus>& t);

    // Hides Component::name(), the object's name, on this class.
    std::string name = "Mob";
    engine::AssetRef<engine::Sprite> profile;
    float health = 100.f;
    bool isInvulnerable = false;
    float damage = 13.f;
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
    bool _deadLock = false;
};

}  // namespace game::AISystem
