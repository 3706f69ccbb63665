/*
 * Sets a marker's model bobbing at start and removes the whole marker, model included, when a
 * collider with the player's tag enters its trigger.
 */
#include "game/utilities/marker.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/tag_manager.h"

namespace game {

void Marker::start() {
    // The first child is the visible part; the root stays put so its trigger does not move.
    if (transform().childCount() == 0)
        throw engine::MissingReference(gameObject().path() +
                                       ": a marker needs its model as first child");
    // The height is local to the root, so the marker can be placed at any level. moveSpeed is a
    // duration: at 1.0 the model takes one second to reach moveToY, and a larger value makes it
    // slower.
    engine::Tween::moveLocalY(transform().getChild(0)->gameObject(), moveToY, moveSpeed)
        .setLoopPingPong(-1)
        .setEase(engine::EaseType::easeInOutCirc);
}

void Marker::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(TagManager::PLAYER_TAG))
        gameObject().scene().destroy(gameObject());
}

namespace {
const engine::TypeRegistration<Marker> reg("Marker", [](engine::TypeBuilder<Marker>& t) {
    t.base<engine::Component>()
        .field<&Marker::moveToY>("Height the marker bobs up to, metres")
        .field<&Marker::moveSpeed>("Seconds of one bob up")
        .atLeast(0);
});
}  // namespace

}  // namespace game
