/*
 * Keeps one process-wide list of debug shapes, with a current colour and a flag that says whether
 * shapes are accepted. The draw calls go through add(), which stores a shape only between
 * beginCollect() and endCollect(); readers then take the list from shapes(). Nothing is locked, so
 * the calls belong on one thread.
 */
#include "engine/render/gizmos.h"

namespace engine {

namespace {

struct GizmoState {
    bool collecting = false;
    Color color;
    std::vector<GizmoShape> shapes;
};

// A local static is built on first use, so the order of static initialisers does not matter.
GizmoState& state() {
    static GizmoState s;
    return s;
}

}  // namespace

void Gizmos::setColor(const Color& color) { state().color = color; }
Color Gizmos::color() { return state().color; }

void Gizmos::add(GizmoShape::Kind kind, const glm::vec3& center, const glm::vec3& size) {
    GizmoState& s = state();
    if (!s.collecting) return;
    // The colour is copied in, so a later setColor() leaves this shape as it is.
    s.shapes.push_back({kind, center, size, s.color});
}

void Gizmos::drawSphere(const glm::vec3& center, float radius) {
    // A radius of 1.5 is stored as a size of 3 on each axis.
    add(GizmoShape::Kind::Sphere, center, glm::vec3(radius * 2.0f));
}

void Gizmos::drawCube(const glm::vec3& center, const glm::vec3& size) {
    add(GizmoShape::Kind::Cube, center, size);
}

void Gizmos::drawWireSphere(const glm::vec3& center, float radius) {
    add(GizmoShape::Kind::WireSphere, center, glm::vec3(radius * 2.0f));
}

void Gizmos::drawWireCube(const glm::vec3& center, const glm::vec3& size) {
    add(GizmoShape::Kind::WireCube, center, size);
}

void Gizmos::beginCollect() {
    GizmoState& s = state();
    // clear() keeps the capacity, so a steady scene's pass does not allocate.
    s.shapes.clear();
    s.color = Color{};
    s.collecting = true;
}

void Gizmos::endCollect() { state().collecting = false; }
bool Gizmos::collecting() { return state().collecting; }
const std::vector<GizmoShape>& Gizmos::shapes() { return state().shapes; }
void Gizmos::clear() { state().shapes.clear(); }

}  // namespace engine
