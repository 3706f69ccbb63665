#pragma once

#include <cstdint>

namespace engine {

// How the values of two touching colliders make the one they act with. When the two colliders
// ask for different modes, the later one in this list wins.
enum class PhysicsMaterialCombine : std::uint8_t { Average, Minimum, Multiply, Maximum };

// The surface of a collider: how much it grips (0 slides for ever) and how much of an impact
// speed it gives back (0 stops dead, 1 bounces back at full speed).
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    static float combine(float a, PhysicsMaterialCombine modeA, float b,
                         PhysicsMaterialCombine modeB);
    static float combinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
        return combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
    }
    static float combinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
        return combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
    }
};

}  // namespace engine
