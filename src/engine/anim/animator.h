#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_routes.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

struct MethodInfo;

// Runs an AnimatorController on its object: parameters, the current state and its time, the
// transitions, the state events and a small procedural pose of the object's transform.
// Evaluated once a frame after the tweens.
class Animator : public Component {
  public:
    // Fields are described where they are registered, in animator.cpp. A unit whose root is
    // walked by a navigation agent poses its `model` child instead, so the two never fight.
    std::shared_ptr<AnimatorController> controller;
    Ref<Transform> model;

    // The identifier used by the hashed overloads (stable across runs).
    static int stringToHash(const std::string& name);

    void setFloat(const std::string& name, float value);
    void setFloat(int hash, float value);
    float getFloat(const std::string& name) const;
    float getFloat(int hash) const;
    void setBool(const std::string& name, bool value);
    void setBool(int hash, bool value);
    bool getBool(const std::string& name) const;
    bool getBool(int hash) const;
    void setTrigger(const std::string& name);
    void setTrigger(int hash);
    void resetTrigger(const std::string& name);
    void resetTrigger(int hash);
    // Whether a trigger is set and not yet used by a transition.
    bool getTrigger(const std::string& name) const;

    // Switches to a state at once (time 0); unknown names are ignored.
    void play(const std::string& stateName);
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return currentStateName() == name; }
    // Time in the current state divided by its length (grows past 1 for loops, held at 1
    // otherwise).
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }

    // One evaluation step; the animation module calls it once a frame.
    void step(float dt);
    // Room for the controller's parameters and for the most events a state of it has, so that
    // binding later (an object switched on mid-round) takes nothing from the heap. The animation
    // module calls it for every animator of a loaded scene, switched on or not.
    void prepare();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Param {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.f;
        bool b = false;
    };
    struct BoundEventCall {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        bool resolved = false;
    };

    using Route = AnimatorRoutes::Route;
    using StateKeys = AnimatorRoutes::StateKeys;

    void bind();
    Param* param(int hash);
    const Param* param(int hash) const;
    void enter(int stateIndex);
    bool conditionsHold(const Route& r, const AnimatorTransition& t) const;
    void fireEvents(float from, float to);
    void callEvent(std::size_t eventIndex);
    void applyPose();
    float speedMultiplier() const;

    const AnimatorController* bound_ = nullptr;
    std::vector<Param> params_;
    std::shared_ptr<const AnimatorRoutes> routes_;  // of bound_; none while unbound
    int current_ = -1;
    float stateTime_ = 0.f;
    std::string pendingPlay_;
    std::vector<BoundEventCall> eventCalls_;  // for the current state, one per event
    bool enteredThisStep_ = false;
    // The pose offset last added to the transform, taken off again before the next one.
    glm::vec3 appliedPosition_{0.f};
    glm::quat appliedRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine
