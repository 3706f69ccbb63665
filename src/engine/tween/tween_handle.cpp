/*
 * Passes each option to the manager under the tween's id and returns a copy of the handle, so
 * setters chain. A default handle has no manager and ignores them. The manager pointer is not
 * owned, so the manager must outlive any handle still being used.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween_manager.h"

namespace engine {

TweenHandle TweenHandle::setEase(EaseType ease) const {
    if (manager_) manager_->setEase(id_, ease);
    return *this;
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (manager_) manager_->setDelay(id_, seconds);
    return *this;
}

TweenHandle TweenHandle::setLoopPingPong(int count) const {
    if (manager_) manager_->setLoopPingPong(id_, count);
    return *this;
}

TweenHandle TweenHandle::setOnStart(TweenCallback<void()> fn) const {
    // Without a manager, the callback is simply destroyed with the parameter.
    if (manager_) manager_->setOnStart(id_, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::setOnComplete(TweenCallback<void()> fn) const {
    if (manager_) manager_->setOnComplete(id_, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::setOwner(const Component& owner) const {
    if (manager_) manager_->setOwner(id_, owner);
    return *this;
}

}  // namespace engine
