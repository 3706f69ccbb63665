#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/mesh/mesh_data.h"
#include "engine/reflect/values.h"

namespace engine {

class Collider;
class Scene;

// The triangles a navigation mesh is baked from, in world space, each facing out of its shape as
// the mesh data winds them (the bake tells ground from wall by which way a triangle faces).
class NavGeometry {
  public:
    // The static scenery of `scene`: enabled, solid colliders without a body on `layers`. Agents'
    // own colliders are left out, or every unit would carve a hole where it was placed.
    static NavGeometry fromScene(const Scene& scene, LayerMask layers);

    void addCollider(const Collider& collider);
    // A mesh placed by `toWorld`; a mirroring placement has its triangles turned back round.
    void addMesh(const MeshData& mesh, const glm::mat4& toWorld);

    bool empty() const { return triangles_.empty(); }
    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& triangles() const { return triangles_; }  // three per triangle
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

  private:
    int addVertex(const glm::vec3& p);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace engine
