/*
 * Static entry points that forward to the TweenManager of the current world, so that callers need
 * not hold a manager. No state is kept here. Calls that start something go through manager, which
 * throws std::logic_error when the world has none. cancel and isTweening go through managerIfAny
 * instead and then do nothing or answer false.
 */
#include "engine/tween/tween.h"

#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

// The world is asked anew on each call, so a change of the current world takes effect at once.
// Unlike managerIfAny, this does not check hasCurrent, so a current world must exist.
TweenManager& Tween::manager() {
    TweenManager* m = World::current().module<TweenManager>();
    if (!m) throw std::logic_error("the world has no tween manager");
    return *m;
}

namespace {
// Null both when there is no current world and when that world has no tween manager. hasCurrent
// comes first so that current() is called only if there is a world, which lets cleanup code cancel
// tweens after the world has gone.
TweenManager* managerIfAny() {
    return World::hasCurrent() ? World::current().module<TweenManager>() : nullptr;
}
}  // namespace

TweenHandle Tween::move(GameObject& object, const glm::vec3& worldPosition, float seconds) {
    return manager().move(object, worldPosition, seconds);
}

TweenHandle Tween::moveLocal(GameObject& object, const glm::vec3& localPosition, float seconds) {
    return manager().moveLocal(object, localPosition, seconds);
}

TweenHandle Tween::moveLocalBezier(GameObject& object, const BezierPoints& localPoints,
                                   float seconds) {
    return manager().moveLocalBezier(object, localPoints, seconds);
}

TweenHandle Tween::moveLocalY(GameObject& object, float y, float seconds) {
    return manager().moveLocalY(object, y, seconds);
}

TweenHandle Tween::scale(GameObject& object, const glm::vec3& localScale, float seconds) {
    return manager().scale(object, localScale, seconds);
}

TweenHandle Tween::scaleZ(GameObject& object, float z, float seconds) {
    return manager().scaleZ(object, z, seconds);
}

TweenHandle Tween::value(GameObject& object, float from, float to, float seconds,
                         std::function<void(float)> onUpdate) {
    // The callback was taken by value and is moved on, which spares a second copy of whatever it
    // captured.
    return manager().value(object, from, to, seconds, std::move(onUpdate));
}

TweenHandle Tween::value(GameObject& object, const Color& from, const Color& to, float seconds,
                         std::function<void(const Color&)> onUpdate) {
    return manager().value(object, from, to, seconds, std::move(onUpdate));
}

TweenHandle Tween::rotateAroundLocal(GameObject& object, const glm::vec3& localAxis, float degrees,
                                     float seconds) {
    return manager().rotateAroundLocal(object, localAxis, degrees, seconds);
}

TweenHandle Tween::delayedCall(GameObject& owner, float seconds, std::function<void()> fn) {
    return manager().delayedCall(&owner, seconds, std::move(fn));
}

TweenHandle Tween::delayedCall(GameObject* owner, float seconds, std::function<void()> fn) {
    return manager().delayedCall(owner, seconds, std::move(fn));
}

// Passes null as the owner. With no object to name, such a call is cancelled by id.
TweenHandle Tween::delayedCall(float seconds, std::function<void()> fn) {
    return manager().delayedCall(nullptr, seconds, std::move(fn));
}

// The id is looked up in the manager of the world that is current now, whichever world it came
// from.
void Tween::cancel(int id) {
    if (TweenManager* m = managerIfAny()) m->cancel(id);
}

void Tween::cancel(GameObject& object) {
    if (TweenManager* m = managerIfAny()) m->cancel(object);
}

bool Tween::isTweening(int id) {
    TweenManager* m = managerIfAny();
    return m && m->isTweening(id);
}

}  // namespace engine
