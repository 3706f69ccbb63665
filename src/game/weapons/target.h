#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

// Something weapons aim at; its velocity feeds the moving-target solver. Targets rest.
class Target : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Target>& t);

    glm::vec3 velocity{0.f};

    void start() override;
};

}  // namespace game
