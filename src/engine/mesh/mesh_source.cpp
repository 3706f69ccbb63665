/*
 * Reads, writes and resolves a reference to a mesh, either a primitive's name or a shared asset.
 * If both are set the asset wins, in resolving as in writing.
 */
#include "engine/mesh/mesh_source.h"

namespace engine {

namespace {
// Must agree with the names the MeshRegistry constructor adds: one listed only here would be read
// without error but resolve to an invalid handle.
constexpr const char* kPrimitives[] = {"cube", "sphere", "cylinder", "capsule", "cone", "plane"};
}

bool MeshSource::isPrimitiveName(const std::string& name) {
    for (const char* p : kPrimitives) {
        if (name == p) return true;
    }
    return false;
}

MeshHandle MeshSource::resolve(MeshRegistry& registry) const {
    if (asset) return asset->handle(registry);
    return primitive.empty() ? MeshHandle{} : registry.find(primitive);
}

void Codec<MeshSource>::read(MeshSource& v, const json& j, ReadContext& c) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (!MeshSource::isPrimitiveName(name)) {
            return c.error("unknown mesh \"" + name +
                           "\" (a primitive: cube, sphere, cylinder, capsule, cone, plane; or "
                           "{\"asset\": path})");
        }
        v = MeshSource::named(name);
        return;
    }
    // An explicit null clears the reference, unlike a failed read, which leaves `v` as it was.
    if (j.is_null()) {
        v = MeshSource{};
        return;
    }
    // Read into a temporary so that `v` is replaced only when an asset was obtained.
    MeshSource out;
    Codec<std::shared_ptr<MeshAsset>>::read(out.asset, j, c);
    if (out.asset) v = std::move(out);
}

json Codec<MeshSource>::write(const MeshSource& v, const WriteContext& w) {
    if (v.asset) return Codec<std::shared_ptr<MeshAsset>>::write(v.asset, w);
    // Null is what read turns back into an empty source.
    if (v.primitive.empty()) return nullptr;
    return v.primitive;
}

json Codec<MeshSource>::schema() {
    json names = json::array();
    for (const char* p : kPrimitives) names.push_back(p);
    return {{"oneOf", json::array({json{{"enum", names}}, assetSchema(), json{{"type", "null"}}})}};
}

}  // namespace engine
