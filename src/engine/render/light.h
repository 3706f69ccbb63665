#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/reflect/values.h"

namespace engine {

class Scene;

// The sun: a directional light shining along its object's forward.
class Light : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    glm::vec3 direction() const;
    // The first active light of the scene, or null.
    static Light* find(const Scene& scene);
};

}  // namespace engine
