/*
 * Runs Recast's stages in order and packs the outcome into one Detour tile. Agent sizes and slopes
 * are first turned into a grid setup, mostly in whole cells; then each stage reads what the one
 * before it built, from voxels to regions, outlines, polygons and tile bytes. A stage that fails
 * sets the error and returns no bytes, and the owning pointers free whatever was built up to then.
 */
#include "engine/nav/nav_mesh_baker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/nav_geometry.h"

namespace engine {

namespace {

// Recast's objects must go back through its own free functions, not delete. The function is a
// template argument, so the deleter holds no state.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield,
                                RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using Detail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Every baked polygon is plain walkable ground; queries ask for this flag.
constexpr unsigned short kWalkFlag = 1;
// Detour's own limit per polygon; dtCreateNavMeshData refuses more.
constexpr int kVertsPerPoly = 6;

rcConfig configFor(const NavGeometry& geometry, const NavBakeParams& p) {
    rcConfig c{};
    const glm::vec3 size = geometry.bounds().size();
    // A level 600 m wide at 0.15 m would need 4000 cells a side; the second term raises the cell
    // to about 0.59 m and keeps it at 1024.
    c.cs = std::max(p.cellSize, std::max(size.x, size.z) / NavMeshBaker::kMaxGridSide);
    c.ch = p.cellHeight;
    c.walkableSlopeAngle = p.agentMaxSlope;
    // Headroom rounds up and climb rounds down, so rounding never lets an agent in where it does
    // not fit. With 0.3 m cells, a height of 2 m takes 7 cells and a climb of 0.4 m only 1.
    c.walkableHeight = static_cast<int>(std::ceil(p.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(p.agentMaxClimb / c.ch));
    // Recast erodes by twice the radius kept in a byte: a wider agent would wrap round to a
    // narrow one.
    c.walkableRadius = std::min(static_cast<int>(std::ceil(p.agentRadius / c.cs)), 127);
    // Long outline edges are split every 12 m, but never into more than about 64 pieces along a
    // grid side: polygon building is quadratic in an outline's points, and a plain kilometres
    // wide split every 12 m took it half a minute.
    const int gridSide = static_cast<int>(std::ceil(std::max(size.x, size.z) / c.cs));
    // At 2048 m wide the cells are 2 m and the grid 1024 a side: 12 m is 6 cells, but 1024 / 64
    // gives 16, so edges are split every 32 m.
    c.maxEdgeLen = std::max(static_cast<int>(12.f / c.cs), gridSide / 64);
    c.maxSimplificationError = 1.3f;
    // Region limits are counted in cells, so they cover more ground as cells grow: 64 cells are
    // 1.44 m² at 0.15 m.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = kVertsPerPoly;
    c.detailSampleDist = 6.f * c.cs;
    c.detailSampleMaxError = c.ch;
    const Bounds& b = geometry.bounds();
    c.bmin[0] = b.min.x;
    c.bmin[1] = b.min.y;
    c.bmin[2] = b.min.z;
    c.bmax[0] = b.max.x;
    // Room above the highest surface for the agent to stand on it.
    c.bmax[1] = b.max.y + p.agentHeight;
    c.bmax[2] = b.max.z;
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

}  // namespace

std::vector<unsigned char> NavMeshBaker::bake(const NavGeometry& geometry,
                                              const NavBakeParams& params, std::string& error) {
    if (geometry.empty()) {
        error = "no static colliders to walk on";
        return {};
    }
    const rcConfig cfg = configFor(geometry, params);
    // Logging and timing are off, so a failed stage shows only in its return value.
    rcContext ctx(false);

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return {};
    }
    // Zero is Recast's unwalkable area. Triangles too steep to walk keep it, yet are still
    // voxelised and so stand as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices().data(),
                            geometry.vertexCount(), geometry.triangles().data(),
                            geometry.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices().data(), geometry.vertexCount(),
                              geometry.triangles().data(), areas.data(), geometry.triangleCount(),
                              *solid, cfg.walkableClimb)) {
        error = "could not voxelise the colliders";
        return {};
    }
    // This filter must come before the ledge filter, whose verdicts it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact compact(rcAllocCompactHeightfield());
    // The order matters: erosion has to shrink the floor before distances are measured, and
    // regions are grown from those distances. The 0 is the border size; a lone tile has no
    // neighbours to overlap.
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not split the ground into regions";
        return {};
    }
    // The compact form holds all that later stages read, so the voxel grid's memory is given back
    // early.
    solid.reset();

    Contours contours(rcAllocContourSet());
    PolyMesh mesh(rcAllocPolyMesh());
    Detail detail(rcAllocPolyMeshDetail());
    if (!contours || !mesh || !detail ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh) ||
        !rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *detail)) {
        error = "could not trace the ground into polygons";
        return {};
    }
    // Floors eroded away entirely are not an error to Recast, so an empty result is caught here.
    if (mesh->npolys == 0) {
        error = "no ground wide and clear enough for an agent";
        return {};
    }
    // Detour's filter passes over polygons whose flags are zero, so without this no query would
    // find any ground.
    for (int i = 0; i < mesh->npolys; ++i)
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams create{};
    // These pointers are only borrowed: mesh and detail must live until dtCreateNavMeshData has
    // copied from them.
    create.verts = mesh->verts;
    create.vertCount = mesh->nverts;
    create.polys = mesh->polys;
    create.polyAreas = mesh->areas;
    create.polyFlags = mesh->flags;
    create.polyCount = mesh->npolys;
    create.nvp = mesh->nvp;
    create.detailMeshes = detail->meshes;
    create.detailVerts = detail->verts;
    create.detailVertsCount = detail->nverts;
    create.detailTris = detail->tris;
    create.detailTriCount = detail->ntris;
    // Agent sizes go in as world units here, not as the cell counts in cfg.
    create.walkableHeight = params.agentHeight;
    create.walkableRadius = params.agentRadius;
    create.walkableClimb = params.agentMaxClimb;
    std::copy(mesh->bmin, mesh->bmin + 3, create.bmin);
    std::copy(mesh->bmax, mesh->bmax + 3, create.bmax);
    create.cs = cfg.cs;
    create.ch = cfg.ch;
    create.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&create, &data, &size)) {
        error = "the ground has more polygons than one tile holds";
        return {};
    }
    // Detour allocated the block, so it is copied out and released with dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace engine
