#pragma once

#include "game/weapons/ballistic_weapon.h"

namespace game {

// A weapon without a station: shoots at what bears its target tag while the player's character
// is alive, until its allowance is used up. It aims one unit above its target's origin.
class Archer : public BallisticWeapon {
  protected:
    float speedHigh() const override { return 3.f; }
    bool ready() const override;
    glm::vec3 aimPointOf(const Target& target) const override;
    void solved() override;

  private:
    friend struct ArcherFields;
};

}  // namespace game
