#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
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
    // How far from the origin, on any axis, the bake reaches. Recast's rasteriser loses its
    // footing on triangles hundreds of kilometres out, and a grid that wide would take the bake
    // minutes; no level comes near this.
    static constexpr float kMaxReach = 2000.f;
    // The most triangles one bake takes in, so a mesh collider of millions cannot stall a load.
    static constexpr int kMaxTriangles = 200000;

    // The static scenery of `scene`: enabled, solid colliders without a body on `layers`. Agents'
    // own colliders are left out, or every unit would carve a hole where it was placed.
    static NavGeometry fromScene(const Scene& scene, LayerMask layers);

    // What became of a shape offered to the bake: anything but Added leaves the geometry as it was.
    enum class Outcome { Added, OutOfReach, TooManyTriangles };

    // A shape reaching past kMaxReach (or not finite), or one that would take the bake past
    // kMaxTriangles, is left out; fromScene names each such collider in leftOut().
    Outcome addCollider(const Collider& collider);
    // A mesh placed by `toWorld`; a mirroring placement has its triangles turned back round.
    Outcome addMesh(const MeshData& mesh, const glm::mat4& toWorld);
    // One line per collider fromScene left out of the bake, naming it and why.
    const std::vector<std::string>& leftOut() const { return leftOut_; }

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
    std::vector<std::string> leftOut_;
};

}  // namespace engine
