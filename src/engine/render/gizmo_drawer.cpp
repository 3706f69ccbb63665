/*
 * Shows debug shapes by two routes. Solids become ordinary draw items on the shared sphere and
 * cube meshes, so the renderer lights and depth-tests them with the scene. Wires are cut into
 * straight segments, projected to the screen on the CPU and added to an ImGui draw list, so scene
 * geometry does not hide them. Each route skips the kinds that belong to the other, so both can be
 * given the same list.
 */
#include "engine/render/gizmo_drawer.h"

#include <imgui.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/mesh_registry.h"
#include "engine/render/ui_painter.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 32;

struct Projector {
    // Held by reference, so the matrix must outlive the projector.
    const glm::mat4& viewProjection;
    glm::vec2 screen;

    // False for points at or behind the camera, which cannot be placed on the screen.
    bool operator()(const glm::vec3& world, ImVec2& out) const {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 1e-3f) return false;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        // Maps -1..1 to pixels and flips y, because screen rows grow downwards. On an 800 by 600
        // screen the point (0.5, 0.5) lands at (600, 150).
        out = ImVec2((x * 0.5f + 0.5f) * screen.x, (0.5f - y * 0.5f) * screen.y);
        return true;
    }
};

void line(ImDrawList* list, const Projector& project, const glm::vec3& a, const glm::vec3& b,
          ImU32 color) {
    ImVec2 pa;
    ImVec2 pb;
    // Both ends must project; a segment with one end behind the camera is dropped whole.
    if (project(a, pa) && project(b, pb)) list->AddLine(pa, pb, color, 1.5f);
}

}  // namespace

void GizmoDrawer::appendSolids(const std::vector<GizmoShape>& shapes, const MeshRegistry& meshes,
                               std::vector<DrawItem>& items) {
    const MeshHandle sphere = meshes.find("sphere");
    const MeshHandle cube = meshes.find("cube");
    for (const GizmoShape& s : shapes) {
        if (s.kind != GizmoShape::Kind::Sphere && s.kind != GizmoShape::Kind::Cube) continue;
        DrawItem item;
        // Both primitives are one unit across, so the shape's size is the scale.
        item.mesh = s.kind == GizmoShape::Kind::Sphere ? sphere : cube;
        // Scaling applies first, then the move: with size 2 and centre x 5, a vertex at x 0.5 goes
        // to 1 and then to 6.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), s.center), s.size);
        item.color = {s.color.r, s.color.g, s.color.b, s.color.a};
        item.castShadows = false;
        items.push_back(item);
    }
}

void GizmoDrawer::strokeWires(const std::vector<GizmoShape>& shapes,
                              const glm::mat4& viewProjection, glm::vec2 screen,
                              UiPainter& painter) {
    ImDrawList* list = painter.drawList();
    const Projector project{viewProjection, screen};
    for (const GizmoShape& s : shapes) {
        const ImU32 color =
            ImGui::ColorConvertFloat4ToU32(ImVec4(s.color.r, s.color.g, s.color.b, s.color.a));
        if (s.kind == GizmoShape::Kind::WireCube) {
            const glm::vec3 h = s.size * 0.5f;
            auto corner = [&](int i) {
                return s.center +
                       glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            };
            // Corners that differ in exactly one bit share an edge.
            for (int i = 0; i < 8; ++i) {
                // Drawing only from the corner whose bit is clear gives each edge once, 12 in all.
                // Corner 0 starts edges to 1, 2 and 4, while corner 5 (binary 101) starts just the
                // one to 7.
                for (int bit = 1; bit < 8; bit <<= 1) {
                    if ((i & bit) == 0) line(list, project, corner(i), corner(i | bit), color);
                }
            }
        } else if (s.kind == GizmoShape::Kind::WireSphere) {
            // Only x is read, as a sphere has the same diameter on every axis.
            const float r = s.size.x * 0.5f;
            // Three great circles, one per axis plane.
            for (int plane = 0; plane < 3; ++plane) {
                glm::vec3 previous{};
                // The bound is inclusive: 33 points make 32 segments, and the last point falls
                // back on the first to close the circle. Step 0 only sets the starting point.
                for (int k = 0; k <= kCircleSegments; ++k) {
                    const float a = glm::two_pi<float>() * static_cast<float>(k) /
                                    static_cast<float>(kCircleSegments);
                    const float c = std::cos(a) * r;
                    const float sn = std::sin(a) * r;
                    const glm::vec3 offset = plane == 0   ? glm::vec3(c, sn, 0.0f)
                                             : plane == 1 ? glm::vec3(c, 0.0f, sn)
                                                          : glm::vec3(0.0f, c, sn);
                    const glm::vec3 p = s.center + offset;
                    if (k > 0) line(list, project, previous, p, color);
                    previous = p;
                }
            }
        }
    }
}

}  // namespace engine
