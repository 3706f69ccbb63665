#pragma once

#include <string>
#include <vector>

#include "engine/nav/nav_bake_params.h"

namespace engine {

class NavGeometry;

// Bakes walkable ground out of triangles with Recast: voxelise, keep the floor an agent fits on
// and can step along, trace it into polygons. The result is one Detour tile, ready for NavMesh.
class NavMeshBaker {
  public:
    // Widest grid side, in cells: a huge level is baked with coarser cells instead of running
    // out of memory or taking seconds (a million cells bake in well under one).
    static constexpr int kMaxGridSide = 1024;

    // The tile's bytes; empty, with `error` set, when nothing walkable came out.
    static std::vector<unsigned char> bake(const NavGeometry& geometry, const NavBakeParams& params,
                                           std::string& error);
};

}  // namespace engine
