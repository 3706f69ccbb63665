#pragma once

#include "engine/reflect/type_builder_fwd.h"
#include "game/weapons/ballistic_weapon.h"

namespace game {

class WeaponController;

// The gun of a weapon station: fires its allowance of shots after each feeding, then pauses and
// asks its station to be fed again. The station's bound events start, reset and stop it.
class Turret : public BallisticWeapon {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Turret>& t);

    engine::Ref<WeaponController> weaponController;
    bool _useFireAnimation = true;
    engine::Ref<engine::GameObject> _animationStoneObj;

    void stopTurret();

  protected:
    float speedHigh() const override { return 1.f; }
    void launched() override;
    void reloaded() override;
    void allowanceUsed() override;

  private:
};

}  // namespace game
