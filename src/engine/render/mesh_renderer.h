#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/mesh/mesh_provider.h"
#include "engine/mesh/mesh_registry.h"
#include "engine/reflect/values.h"

namespace engine {

// Draws its object's transform with one mesh in one colour. The colour is plain state, kept and
// animated (a hit flash) headless exactly as in the window.
class MeshRenderer : public Component, public MeshProvider {
  public:
    MeshSource mesh = MeshSource::named("cube");
    Color color;
    bool castShadows = true;

    void setMesh(MeshSource source) { mesh = std::move(source); }
    MeshHandle meshHandle(MeshRegistry& registry = MeshRegistry::global()) const {
        return mesh.resolve(registry);
    }
    const MeshSource& providedMesh() const override { return mesh; }
    glm::vec4 colorVector() const { return {color.r, color.g, color.b, color.a}; }
};

}  // namespace engine
