#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/reflect/values.h"

namespace engine {

// One debug shape, in world space.
struct GizmoShape {
    enum class Kind : std::uint8_t { Sphere, Cube, WireSphere, WireCube };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    // A box's size; a sphere's diameter on every axis.
    glm::vec3 size{1.0f};
    Color color;
};

// Debug shapes that components draw from onDrawGizmos(). The debug overlay opens a collection
// pass around Scene::runGizmos once a frame and draws what was collected; outside that pass (the
// overlay off, headless runs) every call returns after one flag test, so components need not
// ask whether anybody is looking.
class Gizmos {
  public:
    // The colour of the shapes drawn after it; reset to white when a pass begins.
    static void setColor(const Color& color);
    static Color color();

    static void drawSphere(const glm::vec3& center, float radius);
    static void drawCube(const glm::vec3& center, const glm::vec3& size);
    static void drawWireSphere(const glm::vec3& center, float radius);
    static void drawWireCube(const glm::vec3& center, const glm::vec3& size);

    // Starts a pass: forgets the last pass's shapes and starts accepting new ones.
    static void beginCollect();
    // Stops accepting shapes; what was collected stays readable until the next pass.
    static void endCollect();
    static bool collecting();
    static const std::vector<GizmoShape>& shapes();
    static void clear();

  private:
    static void add(GizmoShape::Kind kind, const glm::vec3& center, const glm::vec3& size);
};

}  // namespace engine
