#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/mesh/mesh_registry.h"
#include "engine/reflect/asset.h"

namespace engine {

// A mesh from a data file ("type": "Mesh"): vertex positions, triangle indices and, optionally,
// per-vertex normals (without them the mesh is drawn faceted).
class MeshAsset : public Asset {
  public:
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec3> normals;

    // Registers the arrays in `registry` under the asset's path on first use. Bad arrays give
    // an invalid handle and one logged error naming the file.
    MeshHandle handle(MeshRegistry& registry) const;

  private:
    mutable const MeshRegistry* registeredIn_ = nullptr;
    mutable MeshHandle handle_;
    mutable bool failed_ = false;
};

}  // namespace engine
