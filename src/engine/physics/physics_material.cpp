/*
 * Registers the combine modes by name for reflection and works out the single friction or
 * bounciness two touching surfaces act with.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const EnumRegistration<PhysicsMaterialCombine> combineEnum(
    "PhysicsMaterialCombine", {{"Average", PhysicsMaterialCombine::Average},
                               {"Minimum", PhysicsMaterialCombine::Minimum},
                               {"Multiply", PhysicsMaterialCombine::Multiply},
                               {"Maximum", PhysicsMaterialCombine::Maximum}});
}  // namespace

float PhysicsMaterial::combine(float a, PhysicsMaterialCombine modeA, float b,
                               PhysicsMaterialCombine modeB) {
    // Compares the enumerators' underlying values, so their declaration order matters: 0.6 with
    // Average against 0.2 with Multiply gives 0.12.
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only by a mode outside the four enumerators.
    return 0.5f * (a + b);
}

}  // namespace engine
