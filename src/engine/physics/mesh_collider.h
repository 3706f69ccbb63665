#pragma once

#include "engine/core/object.h"
#include "engine/mesh/mesh_source.h"
#include "engine/physics/collider.h"

namespace engine {

class MeshProvider;

// A collider shaped by a mesh: "cube" is a box, any other primitive or mesh asset is the convex
// hull of its points. Left empty, it takes the mesh its object shows.
class MeshCollider : public Collider {
  public:
    MeshSource mesh;

    ShapeDesc shapeDesc(const glm::vec3& lossyScale) const override;
    Bounds bounds() const override;
    glm::vec3 closestPoint(const glm::vec3& point) const override;

  private:
    const MeshSource& source() const;
    MeshHandle handle() const;
    MeshHandle handle(const MeshSource& s) const;

    // Resolving a mesh by name hashes a string; the physics step asks every step, so the answer
    // is kept until the source changes.
    mutable std::string resolvedName_;
    mutable const MeshAsset* resolvedAsset_ = nullptr;
    mutable MeshHandle resolved_;
    mutable bool resolvedCube_ = false;  // the "cube" primitive: a box, not a hull
    // The component that provides the mesh shown, when `mesh` is left empty.
    mutable Ref<Component> shownBy_;
    mutable const MeshProvider* shown_ = nullptr;
};

}  // namespace engine
