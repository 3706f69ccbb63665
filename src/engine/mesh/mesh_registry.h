#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/mesh/mesh_data.h"

namespace engine {

// Refers to a registered mesh. Zero is "no mesh".
struct MeshHandle {
    std::uint32_t id = 0;

    bool valid() const { return id != 0; }
    friend bool operator==(MeshHandle a, MeshHandle b) { return a.id == b.id; }
};

// Meshes by name: the primitives ("cube", "sphere", "cylinder", "capsule", "cone", "plane") from
// the start, mesh assets as they load. CPU data only; a renderer uploads what it draws.
class MeshRegistry {
  public:
    MeshRegistry();

    // The registry the components and the renderer share in a running game.
    static MeshRegistry& global();

    // Registering a name again replaces its data but keeps the handle, so renderers holding
    // the handle pick up the new data (the revision tells them to upload again).
    MeshHandle add(const std::string& name, MeshData data);
    MeshHandle find(std::string_view name) const;

    const MeshData* data(MeshHandle handle) const;
    const std::string* name(MeshHandle handle) const;
    std::uint32_t revision(MeshHandle handle) const;
    // Precomputed so culling need not walk vertices every frame.
    const Bounds* bounds(MeshHandle handle) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::string name;
        MeshData data;
        Bounds bounds;
        std::uint32_t revision = 0;
    };
    const Entry* entry(MeshHandle handle) const;

    // A deque so pointers handed out stay valid while assets keep registering.
    std::deque<Entry> entries_;
    std::unordered_map<std::string, std::uint32_t> byName_;
};

}  // namespace engine
