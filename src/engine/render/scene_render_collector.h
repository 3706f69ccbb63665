#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/mesh/mesh_registry.h"
#include "engine/render/render_frame.h"

namespace engine {

class MeshRenderer;
class Scene;

// Turns a scene into a renderer's frame: the main camera, the first light, and a draw item for
// every active, enabled mesh renderer. Reuses the frame's storage, so a steady scene allocates
// nothing per frame.
class SceneRenderCollector {
  public:
    explicit SceneRenderCollector(MeshRegistry& meshes = MeshRegistry::global())
        : meshes_(meshes) {}

    // Ambient, fog and shadow range go into every frame as they are.
    Environment environment;

    // `viewport` is the drawable size in pixels. The cameras' aspect comes from
    // Camera::screenSize(), which whoever owns the screen keeps up to date.
    void collect(const Scene& scene, glm::ivec2 viewport, RenderFrame& out);

  private:
    MeshRegistry& meshes_;
    std::vector<MeshRenderer*> renderers_;  // this frame's, from the scene's index
};

}  // namespace engine
