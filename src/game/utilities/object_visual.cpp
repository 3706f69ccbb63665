/*
 * Draws a coloured shape for an object in the gizmo pass, chosen by _GizmoType, and registers the
 * type and its shape names.
 */
#include "game/utilities/object_visual.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/gizmos.h"

namespace game {

void ObjectVisual::onDrawGizmos() {
    engine::Gizmos::setColor(_color);
    switch (_GizmoType) {
        // Waypoint draws the same sphere as Sphare. There is no default case, so a new shape draws
        // nothing until it gets a case here and a name in the registration below.
        case GizmoType::Sphare:
        case GizmoType::Waypoint:
            engine::Gizmos::drawSphere(transform().position(), radius);
            break;
        case GizmoType::Cube: {
            // Without a box collider there is nothing to take the box from.
            const engine::BoxCollider* box = getComponent<engine::BoxCollider>();
            if (!box) return;
            const engine::Bounds b = box->bounds();
            // The size comes from the collider alone; radius plays no part. Centre and size hold
            // no rotation, so a turned collider shows as the upright box around it.
            engine::Gizmos::drawCube(b.center(), b.size());
            break;
        }
    }
}

namespace {
const engine::EnumRegistration<GizmoType> gizmoTypes("GizmoType",
                                                     {{"Sphare", GizmoType::Sphare},
                                                      {"Cube", GizmoType::Cube},
                                                      {"Waypoint", GizmoType::Waypoint}});
const engine::TypeRegistration<ObjectVisual> reg(
    "ObjectVisual", [](engine::TypeBuilder<ObjectVisual>& t) {
        t.base<engine::Component>()
            .field<&ObjectVisual::radius>("Radius of the sphere drawn in the editor")
            .field<&ObjectVisual::_color>("Colour drawn in the editor")
            .field<&ObjectVisual::_GizmoType>("Shape drawn in the editor");
    });
}  // namespace

}  // namespace game
