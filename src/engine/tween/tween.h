#pragma once

#include <functional>

#include "engine/tween/tween_manager.h"

namespace engine {

// Game code's entry to the current world's tween manager (see TweenManager for the timing rules).
//   ltID = Tween::value(obj, 0.f, 1.f, waitTime, [this](float v) { bar->fillAmount = v; })
//              .setOnComplete([this] { stopWaitProgress(); })
//              .setOwner(*this);  // callbacks that reach into a component end with it
//   Tween::cancel(ltID);  // harmless once it has ended
class Tween {
  public:
    static TweenHandle move(GameObject& object, const glm::vec3& worldPosition, float seconds);
    static TweenHandle moveLocal(GameObject& object, const glm::vec3& localPosition, float seconds);
    static TweenHandle moveLocalBezier(GameObject& object, const BezierPoints& localPoints,
                                       float seconds);
    static TweenHandle moveLocalY(GameObject& object, float y, float seconds);
    static TweenHandle scale(GameObject& object, const glm::vec3& localScale, float seconds);
    static TweenHandle scaleZ(GameObject& object, float z, float seconds);
    static TweenHandle value(GameObject& object, float from, float to, float seconds,
                             std::function<void(float)> onUpdate);
    static TweenHandle value(GameObject& object, const Color& from, const Color& to, float seconds,
                             std::function<void(const Color&)> onUpdate);
    static TweenHandle rotateAroundLocal(GameObject& object, const glm::vec3& localAxis,
                                         float degrees, float seconds);
    // Pass the calling component's object as owner so the call dies with it.
    static TweenHandle delayedCall(GameObject& owner, float seconds, std::function<void()> fn);
    static TweenHandle delayedCall(GameObject* owner, float seconds, std::function<void()> fn);
    static TweenHandle delayedCall(float seconds, std::function<void()> fn);

    // These three are safe without a running world (nothing to cancel, nothing running).
    static void cancel(int id);
    static void cancel(GameObject& object);
    static bool isTweening(int id);

    // The current world's manager; throws std::logic_error when no world runs.
    static TweenManager& manager();
};

}  // namespace engine
