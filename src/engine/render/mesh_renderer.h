#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/values.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_registry.h"

namespace engine {

// What a renderer shows: a primitive by name ("cube", "sphere", "cylinder", "capsule", "cone",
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

// Draws its object's transform with one mesh in one colour. The colour is plain state, kept and
// animated (a hit flash) headless exactly as in the window.
class MeshRenderer : public Component {
public:
    MeshSource mesh = MeshSource::named("cube");
    Color color;
    bool castShadows = true;

    void setMesh(MeshSource source) { mesh = std::move(source); }
    MeshHandle meshHandle(MeshRegistry& registry = MeshRegistry::global()) const {
        return mesh.resolve(registry);
    }
    glm::vec4 colorVector() const { return {color.r, color.g, color.b, color.a}; }
};

}  // namespace engine
