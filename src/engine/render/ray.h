#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space; `direction` is unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
