#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// Colour as four floats (what materials and UI use).
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
    static Color lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// Colour as four bytes, written "#RRGGBBAA" in files.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

// A set of physics layers, written as a list of layer numbers in files.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask all() { return {0xffffffffu}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
