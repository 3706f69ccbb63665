/*
 * Stores meshes under unique names and hands out numeric handles for them. A handle's id is the
 * entry's position in entries_ counted from 1, byName_ maps names to ids, and the accessors go
 * through entry() to get from a handle to its data. Entries are appended or replaced in place,
 * never removed, so an id keeps its meaning within its registry.
 */
#include "engine/mesh/mesh_registry.h"

#include <utility>

namespace engine {

// The order fixes the ids: cube is 1 and plane 6 in each registry.
MeshRegistry::MeshRegistry() {
    add("cube", MeshData::cube());
    add("sphere", MeshData::sphere());
    add("cylinder", MeshData::cylinder());
    add("capsule", MeshData::capsule());
    add("cone", MeshData::cone());
    add("plane", MeshData::plane());
}

MeshRegistry& MeshRegistry::global() {
    static MeshRegistry registry;
    return registry;
}

MeshHandle MeshRegistry::add(const std::string& name, MeshData data) {
    // Must be computed before `data` is moved away below.
    const Bounds bounds = data.bounds();
    if (auto it = byName_.find(name); it != byName_.end()) {
        Entry& e = entries_[it->second - 1];
        e.data = std::move(data);
        e.bounds = bounds;
        ++e.revision;
        return MeshHandle{it->second};
    }
    entries_.push_back(Entry{name, std::move(data), bounds, 1});
    // Read after the push, so the first mesh gets 1 and 0 stays free for "no mesh".
    const auto id = static_cast<std::uint32_t>(entries_.size());
    byName_.emplace(name, id);
    return MeshHandle{id};
}

MeshHandle MeshRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? MeshHandle{} : MeshHandle{it->second};
}

const MeshRegistry::Entry* MeshRegistry::entry(MeshHandle handle) const {
    if (!handle.valid() || handle.id > entries_.size()) return nullptr;
    return &entries_[handle.id - 1];
}

const MeshData* MeshRegistry::data(MeshHandle handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? &e->data : nullptr;
}

const std::string* MeshRegistry::name(MeshHandle handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? &e->name : nullptr;
}

// An unknown handle gives 0, while a newly added entry starts at 1.
std::uint32_t MeshRegistry::revision(MeshHandle handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? e->revision : 0;
}

const Bounds* MeshRegistry::bounds(MeshHandle handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? &e->bounds : nullptr;
}

}  // namespace engine
