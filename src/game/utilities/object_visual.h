#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/reflect/values.h"
#include "game/utilities/gizmo_type.h"

namespace game {

// An editor-only visual marker: a solid sphere, or a box over the object's box collider.
class ObjectVisual : public engine::Component {
public:
    float radius = 1.0f;
    engine::Color _color{1.f, 0.f, 0.f, 1.f};
    GizmoType _GizmoType = GizmoType::Sphare;

    // What the gizmo pass draws; empty when a Cube has no box collider to take its bounds from.
    struct Shape {
        bool solidBox = false;  // otherwise a solid sphere
        glm::vec3 center{0.f};
        glm::vec3 size{0.f};  // box size; for a sphere every axis is the diameter
        float radius = 0.f;
        engine::Color color;
    };
    std::optional<Shape> gizmoShape() const;

    void onDrawGizmos() override;
};

}  // namespace game
