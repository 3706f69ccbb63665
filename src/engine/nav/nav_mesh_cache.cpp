/*
 * Finds a navigation mesh by a hash of its inputs, trying memory first, then the user's cache
 * folder, then a fresh bake. Whatever comes out, a mesh or an error, is stored as the newest entry
 * and answered from there.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/nav/nav_bake_file.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/platform/user_cache.h"

namespace engine {

namespace {

// FNV-1a over raw bytes: stable, and good enough to tell levels apart.
class Fnv {
  public:
    // Hashes the bytes as they lie, so T must have no padding. Equal values with different bytes,
    // such as 0 and -0, give different keys.
    template <class T>
    void add(const T* data, std::size_t count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count * sizeof(T); ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

NavMeshCache& NavMeshCache::instance() {
    static NavMeshCache cache;
    return cache;
}

// The layer mask is left out because it has already shaped the geometry by choosing the colliders.
std::uint64_t NavMeshCache::key(const NavGeometry& geometry, const NavBakeParams& params) {
    Fnv h;
    const float p[] = {params.agentRadius,   params.agentHeight, params.agentMaxClimb,
                       params.agentMaxSlope, params.cellSize,    params.cellHeight};
    h.add(p, std::size(p));
    h.add(geometry.vertices().data(), geometry.vertices().size());
    h.add(geometry.triangles().data(), geometry.triangles().size());
    return h.value();
}

std::shared_ptr<NavMesh> NavMeshCache::get(const NavGeometry& geometry, const NavBakeParams& params,
                                           std::string& error) {
    const std::uint64_t k = key(geometry, params);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [k](const Entry& e) { return e.key == k; });
    if (it != entries_.end()) {
        // Moves the hit to the back and keeps the others in order: A B C becomes B C A when A is
        // hit. From here `it` no longer points at the hit.
        std::rotate(it, it + 1, entries_.end());
        error = entries_.back().error;
        return entries_.back().mesh;
    }
    Entry e{k, nullptr, {}};
    const std::filesystem::path dir = UserCache::directory();
    if (auto kept = dir.empty() ? std::nullopt : NavBakeFile::read(dir, k)) {
        std::string ignored;  // a tile Detour refuses is baked again like any damaged file
        e.mesh = NavMesh::load(*kept, ignored);
    }
    if (!e.mesh) {
        ++bakes_;
        const std::vector<unsigned char> tile = NavMeshBaker::bake(geometry, params, e.error);
        if (!tile.empty()) e.mesh = NavMesh::load(tile, e.error);
        std::string why;
        // Only a tile Detour accepted is written, and a failed write costs no more than a new bake
        // in a later process.
        if (e.mesh && !dir.empty() && !NavBakeFile::write(dir, k, tile, why))
            Log::info("navigation bake not kept: " + why);
    }
    // Drops only the cache's share; a mesh still held elsewhere lives on.
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.push_back(std::move(e));
    error = entries_.back().error;
    return entries_.back().mesh;
}

}  // namespace engine
