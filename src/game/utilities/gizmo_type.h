/*
 * Lists the shapes an editor marker can take, numbered explicitly.
 */
#pragma once

namespace game {

enum class GizmoType { Sphare = 0, Cube = 1, Waypoint = 2 };

}  // namespace game
