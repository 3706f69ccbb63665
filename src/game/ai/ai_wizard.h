#pragma once

#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"
#include "game/ai/ai_controller.h"

namespace game::AISystem {

// A caster: a moving unit with the base behaviour whose attack animation releases a homing
// projectile from a launch point.
class AIWizard : public AIController {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<AIWizard>& t);

    engine::ObjectTemplate projectile;
    engine::Ref<engine::Transform> projectilePoint;

    void animAttack() override;

  protected:
    void init() override;

  private:
};

}  // namespace game::AISystem
