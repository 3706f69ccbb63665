#pragma once

#include "engine/reflect/values.h"

namespace engine {

// What a navigation mesh is baked from and for: the layers of its ground, the agents' size and
// reach, and the voxel grid.
struct NavBakeParams {
    LayerMask walkableLayers = LayerMask::all();
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    // Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    // Steepest walkable slope, degrees.
    float agentMaxSlope = 45.f;
    // Voxel size across and up; finer cells follow walls closer and bake slower.
    float cellSize = 0.15f;
    float cellHeight = 0.02f;
};

}  // namespace engine
