#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

// Something weapons aim at; its velocity feeds the moving-target solver. Targets rest.
class Target : public engine::Component {
  public:
    const glm::vec3& velocity() const { return _velocity; }
    void setVelocity(const glm::vec3& v) { _velocity = v; }

    void start() override;

  private:
    friend struct TargetFields;
    glm::vec3 _velocity{0.f};
};

}  // namespace game
