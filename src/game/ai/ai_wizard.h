#pragma once

#include "engine/io/prefab.h"
#include "game/ai/ai_controller.h"

namespace game::AISystem {

// A caster: a moving unit with the base behaviour whose attack animation releases a homing
// projectile from a launch point.
class AIWizard : public AIController {
  public:
    engine::ObjectTemplate projectile;
    // The launch point; the wizard's own transform when left empty.
    engine::Ref<engine::Transform> projectilePoint;

    void animAttack() override;

  protected:
    void init() override;

  private:
    friend struct AIWizardFields;
};

}  // namespace game::AISystem
