/*
 * Reaches a hit's transform through its collider; null without one.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
