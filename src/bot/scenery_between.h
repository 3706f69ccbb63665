#pragma once

#include <glm/glm.hpp>

namespace engine {
class Collider;
}

namespace bot {

// The fixed scenery (a fence, a wall, a building) standing on the straight line from a goal to
// the character, at knee height, and which way its face there looks.
struct Scenery {
    const engine::Collider* collider = nullptr;
    glm::vec3 normal{0.f};
};

// Empty when the line from `goal` to `player` is clear, or the first thing on it moves (an item,
// a unit, the character itself).
Scenery sceneryBetween(const glm::vec3& goal, const glm::vec3& player);

}  // namespace bot
