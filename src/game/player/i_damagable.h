#pragma once

#include <glm/glm.hpp>

namespace game {

// Anything that can be told it was hit.
class IDamagable {
  public:
    virtual ~IDamagable() = default;
    virtual void TakeDamage(int damage, glm::vec3 hitPoint, glm::vec3 hitDirection) = 0;
};

}  // namespace game
