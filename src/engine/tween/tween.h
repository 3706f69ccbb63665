#pragma once

#include "engine/tween/tween_manager.h"

namespace engine {

// Game code's entry to the tween manager of its world (see TweenManager for the timing rules): a
// tween on an object runs in that object's world, and calls by id name the world they ask.
//   ltID = Tween::value(obj, 0.f, 1.f, waitTime, [this](float v) { bar->fillAmount = v; })
//              .setOnComplete([this] { stopWaitProgress(); })
//              .setOwner(*this);  // callbacks that reach into a component end with it
//   Tween::cancel(world(), ltID);  // harmless once it has ended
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
                             TweenCallback<void(float)> onUpdate);
    static TweenHandle value(GameObject& object, const Color& from, const Color& to, float seconds,
                             TweenCallback<void(const Color&)> onUpdate);
    static TweenHandle rotateAroundLocal(GameObject& object, const glm::vec3& localAxis,
                                         float degrees, float seconds);
    // Pass the calling component's object as owner so the call dies with it.
    static TweenHandle delayedCall(GameObject& owner, float seconds, TweenCallback<void()> fn);
    static TweenHandle delayedCall(World& world, float seconds, TweenCallback<void()> fn);

    // Harmless for an id that has ended or was never issued.
    static void cancel(World& world, int id);
    static void cancel(GameObject& object);
    static bool isTweening(World& world, int id);
};

}  // namespace engine
