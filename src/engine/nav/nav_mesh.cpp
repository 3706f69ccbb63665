/*
 * Loads a baked tile into Detour and answers nearest-point and path questions on it. load returns
 * a mesh only once every step has succeeded; on an early return the destructor frees what was
 * allocated. findPath snaps both ends with nearestPoint, finds a corridor of polygons, then pulls
 * it tight into corners. The const methods still write to the search state inside query_, so two
 * threads must not query one NavMesh at once.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kQueryNodes = 2048;
// Bounds both the corridor and the corners, which sit in stack arrays. A longer corridor is cut,
// and findPath then ends on the last polygon kept.
constexpr int kMaxPathPolys = 256;
// Half extents: the box reaches this far to either side of the point.
const float kSearchBox[3] = {NavMesh::kSearchAcross, NavMesh::kSearchUp, NavMesh::kSearchAcross};
}  // namespace

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::load(const std::vector<unsigned char>& tile, std::string& error) {
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_ || tile.empty()) {
        error = "no navigation data";
        return nullptr;
    }
    // Detour keeps and frees its own copy; the cached bytes stay untouched.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    // The mesh owns the buffer only once init succeeds, so the failed branch must free it here.
    if (dtStatusFailed(nav->mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation data is damaged";
        return nullptr;
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        error = "out of memory for navigation queries";
        return nullptr;
    }
    // Detour passes a polygon only if it shares a flag with this mask, so one baked with flags 0
    // stays unreachable.
    nav->filter_.setIncludeFlags(0xffff);
    nav->filter_.setExcludeFlags(0);
    return nav;
}

bool NavMesh::nearestPoint(const glm::vec3& point, glm::vec3& onMesh, dtPolyRef* poly) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no polygon, hence both
    // tests.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, kSearchBox, &filter_, &ref, nearest)) ||
        !ref)
        return false;
    onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    if (poly) *poly = ref;
    return true;
}

std::vector<glm::vec3> NavMesh::findPath(const glm::vec3& from, const glm::vec3& to) const {
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!nearestPoint(from, start, &startRef) || !nearestPoint(to, end, &endRef)) return {};
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, &filter_, polys,
                                        &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return {};
    // A partial path ends on the last polygon reached, not at the unreachable goal.
    if (polys[polyCount - 1] != endRef)
        query_->closestPointOnPoly(polys[polyCount - 1], &end.x, &end.x, nullptr);
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, polyCount, corners,
                                                nullptr, nullptr, &cornerCount, kMaxPathPolys)))
        return {};
    std::vector<glm::vec3> path(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path[static_cast<std::size_t>(i)] =
            glm::vec3(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return path;
}

}  // namespace engine
