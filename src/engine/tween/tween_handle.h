#pragma once

#include "engine/tween/ease_type.h"
#include "engine/tween/tween_callback.h"

namespace engine {

class Component;
class TweenManager;

// What starting a tween returns: the tween's id plus setters for its options, meant to be chained
// in the statement that starts it:
//   int id = Tween::scale(obj, {1, 1, 1}, 0.3f).setEase(EaseType::easeOutElastic).setOnComplete(f);
// Setters on a tween that has already ended do nothing. Id 0 never names a tween.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, int id) : manager_(manager), id_(id) {}

    int id() const { return id_; }
    operator int() const { return id_; }

    TweenHandle setEase(EaseType ease) const;
    // Seconds of game time before the tween starts; its start values are read when it does.
    TweenHandle setDelay(float seconds) const;
    // `count` round trips to the end values and back, each leg lasting the tween's duration; the
    // tween completes back at its start values. Negative: for ever. 0: no loop (one way).
    TweenHandle setLoopPingPong(int count) const;
    // Runs once, when the delay is over and the start values have been read.
    TweenHandle setOnStart(TweenCallback<void()> fn) const;
    // Runs once, after the final values are applied. Never for a cancelled tween or one whose
    // object was destroyed.
    TweenHandle setOnComplete(TweenCallback<void()> fn) const;
    // Ends the tween silently, callbacks and all, once `owner` is disabled or destroyed, as its
    // routines end: for tweens whose callbacks reach into a component.
    TweenHandle setOwner(const Component& owner) const;

  private:
    TweenManager* manager_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
