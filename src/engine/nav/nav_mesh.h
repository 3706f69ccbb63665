#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A baked navigation mesh loaded into Detour, with one query object for planning on it. Shared
// by every world that loads the same baked tile.
class NavMesh {
  public:
    // How far from the mesh a point may lie and still be taken as on it: across, and up/down.
    static constexpr float kSearchAcross = 2.f;
    static constexpr float kSearchUp = 4.f;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null, with `error` set, when the bytes are not a baked tile.
    static std::unique_ptr<NavMesh> load(const std::vector<unsigned char>& tile,
                                         std::string& error);

    // The point of the mesh nearest `point`; false when none lies within the search box.
    bool nearestPoint(const glm::vec3& point, glm::vec3& onMesh, dtPolyRef* poly = nullptr) const;
    // The corners of the shortest way over the mesh from `from` to `to` (both ends included);
    // empty when either end is off the mesh. Ends short of `to` when the mesh does not reach it.
    std::vector<glm::vec3> findPath(const glm::vec3& from, const glm::vec3& to) const;

    dtNavMesh& detour() const { return *mesh_; }
    const dtQueryFilter& filter() const { return filter_; }

  private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
};

}  // namespace engine
