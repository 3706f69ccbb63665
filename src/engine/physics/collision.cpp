/*
 * Forwards object and transform lookups to the other collider, whose type the header only
 * forward-declares.
 */
#include "engine/physics/collision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

GameObject& Collision::gameObject() const { return collider_->gameObject(); }
Transform& Collision::transform() const { return collider_->transform(); }

}  // namespace engine
