#pragma once

#include "engine/core/component.h"
#include "engine/reflect/values.h"
#include "game/utilities/gizmo_type.h"

namespace game {

// An editor-only visual marker: a solid sphere at the object, or a solid box over the world
// bounds of its box collider. Shown only while the debug overlay collects gizmos.
class ObjectVisual : public engine::Component {
  public:
    float radius = 1.0f;
    engine::Color _color{1.f, 0.f, 0.f, 1.f};
    GizmoType _GizmoType = GizmoType::Sphare;

    void onDrawGizmos() override;
};

}  // namespace game
