#pragma once

#include <vector>

#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"
#include "game/ai/ai_controller.h"

namespace game::AISystem {

// A tower: never moves or turns, shoots a homing projectile at a target within attack range once
// per attack period, cannot be hurt while any of its guardians lives, and switches itself (and,
// if asked, its parent) off a while after its death.
class AITower : public AIController {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<AITower>& t);

    engine::ObjectTemplate projectile;
    std::vector<engine::Ref<EntityStatus>> entity;
    bool disableParentOnDeath = false;
    engine::ObjectTemplate deathEffect;

  protected:
    void init() override;
    bool isMoving() override { return false; }
    void cancelAttack() override {}
    void onDeath() override;
    engine::Routine vanish() override;
    void onAttack() override;
    void onHalt() override {}
    void onChaseTarget(const engine::Ref<engine::Transform>&) override {}
    void onFaceTarget(const engine::Ref<engine::Transform>&) override {}

  private:
    void onGuardianDeath();
    bool anyGuardianAlive() const;
};

}  // namespace game::AISystem
