#include "engine/mesh/mesh_asset.h"

#include "engine/core/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {

MeshHandle MeshAsset::handle(MeshRegistry& registry) const {
    if (registeredIn_ == &registry) return handle_;
    registeredIn_ = &registry;
    handle_ = MeshHandle{};
    std::string error;
    auto data = MeshData::fromArrays(positions, indices, normals, &error);
    if (!data) {
        if (!failed_) Log::error("mesh " + assetPath() + ": " + error);
        failed_ = true;
        return handle_;
    }
    // Asset paths always contain a folder, so they cannot clash with primitive names; meshes
    // made in code have no path and get a name of their own.
    static int unnamed = 0;
    const std::string name =
        assetPath().empty() ? "generated-mesh-" + std::to_string(++unnamed) : assetPath();
    handle_ = registry.add(name, std::move(*data));
    return handle_;
}

namespace {
const TypeRegistration<MeshAsset> meshAssetType("Mesh", [](TypeBuilder<MeshAsset>& t) {
    t.field<&MeshAsset::positions>("Vertex positions in the mesh's own space")
        .field<&MeshAsset::indices>(
            "Three vertex indices per triangle, counter-clockwise seen from outside")
        .field<&MeshAsset::normals>(
            "One normal per vertex; computed from the triangles when empty");
});
}  // namespace

}  // namespace engine
