#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/player/i_damagable.h"

namespace game {

// Can be hit through IDamagable without any effect.
class Damagable : public engine::Component, public IDamagable {
  public:
    void TakeDamage(int damage, glm::vec3 hitPoint, glm::vec3 hitDirection) override;
};

}  // namespace game
