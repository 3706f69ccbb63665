#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

// Flies a projectile along a parabola by stepping its position every physics step (Verlet): the
// last two positions carry the velocity, the launch velocity enters once as an impulse.
class BallisticMotion : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<BallisticMotion>& t);

    float _speedUp = 1.0f;

    // Places the projectile at `pos` and sets its gravity and launch speed factor.
    void Initialize(const glm::vec3& pos, float gravity, float _speed);
    // A velocity (units/s) applied at the next physics step; calls before one step add up.
    void AddImpulse(const glm::vec3& impulse);

    // Height below which a projectile that hit nothing removes itself.
    static constexpr float kRemoveBelowY = -5.f;

    void awake() override;
    void fixedUpdate() override;

  private:
    glm::vec3 lastPos{0.f};
    glm::vec3 impulse{0.f};
    float gravity = 0.f;
    float _speedModifier = 1.0f;
};

}  // namespace game
