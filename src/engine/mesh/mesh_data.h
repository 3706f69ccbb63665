#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Triangle mesh on the CPU side: what the renderer uploads and what colliders and nav baking can
// read without a GL context. Triangles wind counter-clockwise seen from the front.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;

    // Primitives sized like a typical engine's: cube 1x1x1, sphere diameter 1, cylinder and
    // capsule height 2 and diameter 1, cone height 1 and base diameter 1, all centred on the
    // origin along Y; plane 10x10 in XZ facing +Y.
    static MeshData cube();
    static MeshData sphere();
    static MeshData cylinder();
    static MeshData capsule();
    static MeshData cone();
    static MeshData plane();

    // A mesh from an asset's vertex arrays. Without normals every triangle gets its own
    // vertices with the face normal, which is the faceted low-poly look. Fails (null and
    // `error`) on a ragged index list, an index out of range or normals of the wrong count.
    static std::optional<MeshData> fromArrays(const std::vector<glm::vec3>& positions,
                                              const std::vector<std::uint32_t>& indices,
                                              const std::vector<glm::vec3>& normals = {},
                                              std::string* error = nullptr);
};

}  // namespace engine
