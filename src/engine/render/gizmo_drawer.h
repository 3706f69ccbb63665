#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/gizmos.h"
#include "engine/render/render_frame.h"

namespace engine {

class MeshRegistry;
class UiPainter;

// Puts collected gizmos on screen: solid shapes become unshadowed draw items of the frame, wire
// shapes are projected and stroked over the picture in the UI pass.
class GizmoDrawer {
  public:
    static void appendSolids(const std::vector<GizmoShape>& shapes, const MeshRegistry& meshes,
                             std::vector<DrawItem>& items);
    // `viewProjection` of the frame's camera; `screen` is the window size in window pixels.
    static void strokeWires(const std::vector<GizmoShape>& shapes, const glm::mat4& viewProjection,
                            glm::vec2 screen, UiPainter& painter);
};

}  // namespace engine
