#pragma once

#include <memory>
#include <string>

#include "engine/mesh/mesh_asset.h"
#include "engine/mesh/mesh_registry.h"
#include "engine/reflect/codec.h"

namespace engine {

// A mesh named in a file: a primitive by name ("cube", "sphere", "cylinder", "capsule", "cone",
// "plane") or a mesh asset. In files: "cube" or {"asset": "assets/meshes/rock.json"}.
struct MeshSource {
    std::string primitive;
    std::shared_ptr<MeshAsset> asset;

    static MeshSource named(std::string name) { return MeshSource{std::move(name), nullptr}; }
    bool empty() const { return primitive.empty() && !asset; }
    MeshHandle resolve(MeshRegistry& registry) const;
    static bool isPrimitiveName(const std::string& name);
};

template <>
struct Codec<MeshSource> {
    static void read(MeshSource& v, const json& j, ReadContext& c);
    static json write(const MeshSource& v, const WriteContext& w);
    static json schema();
};

}  // namespace engine
