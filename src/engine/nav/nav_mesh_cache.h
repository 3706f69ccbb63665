#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/nav/nav_bake_params.h"

namespace engine {

class NavGeometry;
class NavMesh;

// Baked meshes by a hash of what they were baked from, so loading a level again (restart, next
// round) costs a hash instead of a bake. Held in memory, and each bake is also kept in the user
// cache folder so that the first load of a new process reads it instead of baking.
class NavMeshCache {
  public:
    // Levels kept; the least recently used one goes first.
    static constexpr std::size_t kCapacity = 8;

    static NavMeshCache& instance();

    static std::uint64_t key(const NavGeometry& geometry, const NavBakeParams& params);

    // The mesh for these inputs: from the cache, or baked and kept. Null, with `error` set, when
    // nothing walkable came out (that answer is kept too).
    std::shared_ptr<NavMesh> get(const NavGeometry& geometry, const NavBakeParams& params,
                                 std::string& error);

    std::size_t bakeCount() const { return bakes_; }

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::shared_ptr<NavMesh> mesh;
        std::string error;
    };
    std::vector<Entry> entries_;  // most recently used last
    std::size_t bakes_ = 0;
};

}  // namespace engine
