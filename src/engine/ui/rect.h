#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in window pixels, origin at the top left, y down.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a tap on the border of a button still hits it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
