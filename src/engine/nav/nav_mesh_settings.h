#pragma once

#include "engine/core/component.h"
#include "engine/nav/nav_bake_params.h"
#include "engine/reflect/values.h"

namespace engine {

class Scene;

// Put on any object of a scene to say how its navigation mesh is baked when the scene loads.
// Without one, the mesh is baked for agents of radius 0.5 and height 2 on every layer.
class NavMeshSettings : public Component {
  public:
    // Fields are described where they are registered, in nav_mesh_settings.cpp.
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    float cellSize = 0.15f;
    float cellHeight = 0.02f;
    LayerMask walkableLayers = LayerMask::all();

    NavBakeParams params() const;
    // What `scene` asks for: its first active settings, or the defaults.
    static NavBakeParams forScene(const Scene& scene);
};

}  // namespace engine
