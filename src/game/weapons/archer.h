#pragma once

#include "game/weapons/ballistic_weapon.h"

namespace game {

// A weapon without a station: shoots at what bears its target tag while the player's character
// is alive, until its allowance is used up. It aims one unit above its target's origin.
class Archer : public BallisticWeapon {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Archer>& t);

  protected:
    float speedHigh() const override { return 3.f; }
    bool ready() const override;
    glm::vec3 aimPointOf(const Target& target) const override;
    void solved() override;
};

}  // namespace game
