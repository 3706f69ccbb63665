#pragma once

#include "engine/mesh/mesh_source.h"

namespace engine {

// A component that shows a mesh. A mesh collider left empty takes its shape from the provider on
// its object, so physics reads the mesh without knowing who draws it.
class MeshProvider {
  public:
    virtual const MeshSource& providedMesh() const = 0;

  protected:
    ~MeshProvider() = default;
};

}  // namespace engine
