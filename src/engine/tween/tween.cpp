/*
 * Finds the tween manager for an object or a world and passes the call on to it, keeping no state
 * of its own. Calls that start a tween need a manager and throw std::logic_error without one.
 * Cancelling and querying accept its absence, since no manager means no tween to act on.
 */
#include "engine/tween/tween.h"

#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

namespace {
// Returns a reference so that the starting calls need no null check of their own.
TweenManager& managerOf(World& world) {
    TweenManager* m = world.module<TweenManager>();
    if (!m) throw std::logic_error("the world has no tween manager");
    return *m;
}

// The tween manager of the world running `object`.
TweenManager& managerOf(const GameObject& object) {
    // The lookup goes through the object's scene, so an object whose scene belongs to no world
    // ends in the error below, which names the object by its path.
    TweenManager* m = moduleOf<TweenManager>(object.scene());
    if (!m) throw std::logic_error(object.path() + ": its scene runs in no world with tweens");
    return *m;
}
}  // namespace

TweenHandle Tween::move(GameObject& object, const glm::vec3& worldPosition, float seconds) {
    return managerOf(object).move(object, worldPosition, seconds);
}

TweenHandle Tween::moveLocal(GameObject& object, const glm::vec3& localPosition, float seconds) {
    return managerOf(object).moveLocal(object, localPosition, seconds);
}

TweenHandle Tween::moveLocalBezier(GameObject& object, const BezierPoints& localPoints,
                                   float seconds) {
    return managerOf(object).moveLocalBezier(object, localPoints, seconds);
}

TweenHandle Tween::moveLocalY(GameObject& object, float y, float seconds) {
    return managerOf(object).moveLocalY(object, y, seconds);
}

TweenHandle Tween::scale(GameObject& object, const glm::vec3& localScale, float seconds) {
    return managerOf(object).scale(object, localScale, seconds);
}

TweenHandle Tween::scaleZ(GameObject& object, float z, float seconds) {
    return managerOf(object).scaleZ(object, z, seconds);
}

TweenHandle Tween::value(GameObject& object, float from, float to, float seconds,
                         TweenCallback<void(float)> onUpdate) {
    // TweenCallback is move-only, so it has to be moved along; passing it by name would not
    // compile.
    return managerOf(object).value(object, from, to, seconds, std::move(onUpdate));
}

TweenHandle Tween::value(GameObject& object, const Color& from, const Color& to, float seconds,
                         TweenCallback<void(const Color&)> onUpdate) {
    return managerOf(object).value(object, from, to, seconds, std::move(onUpdate));
}

TweenHandle Tween::rotateAroundLocal(GameObject& object, const glm::vec3& localAxis, float degrees,
                                     float seconds) {
    return managerOf(object).rotateAroundLocal(object, localAxis, degrees, seconds);
}

TweenHandle Tween::delayedCall(GameObject& owner, float seconds, TweenCallback<void()> fn) {
    // The object picks the world and is also handed over as the call's owner.
    return managerOf(owner).delayedCall(&owner, seconds, std::move(fn));
}

TweenHandle Tween::delayedCall(World& world, float seconds, TweenCallback<void()> fn) {
    // Null means the call is tied to no object, so whatever the callback captures must stay valid
    // until it runs or the returned id is cancelled.
    return managerOf(world).delayedCall(nullptr, seconds, std::move(fn));
}

void Tween::cancel(World& world, int id) {
    // Ids are looked up in the given world's manager alone, so pass the world the tween was
    // started in.
    if (TweenManager* m = world.module<TweenManager>()) m->cancel(id);
}

void Tween::cancel(GameObject& object) {
    if (TweenManager* m = moduleOf<TweenManager>(object.scene())) m->cancel(object);
}

bool Tween::isTweening(World& world, int id) {
    TweenManager* m = world.module<TweenManager>();
    // Without a manager the answer is false rather than an error.
    return m && m->isTweening(id);
}

}  // namespace engine
