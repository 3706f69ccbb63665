#pragma once

#include <string>
#include <vector>

#include "engine/reflect/asset.h"

namespace engine {

// The fields of a controller and its parts are described where they are registered, in
// animator_controller.cpp.

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    bool defaultBool = false;
};

// Greater/Less compare a float parameter with `threshold`; If/IfNot test a bool.
enum class AnimatorConditionMode { Greater, Less, If, IfNot };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Greater;
    float threshold = 0.f;
};

// A state change: from a state (or "Any"), to a state, when the trigger is set (if one is named)
// and every condition holds. `exitTime` >= 0 additionally waits for that normalised time of the
// source state (1 = its end), which is how one-shot states hand back to a loop.
struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    std::string trigger;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.f;
    bool canTransitionToSelf = false;
};

struct AnimatorState;

// A call made when a state's time passes `time` seconds: `function` is an operation registered
// on a component of the animator's object or, failing that, of its nearest ancestor that has it.
// `component` narrows the search to one registered type. A `normalizedTime` of 0 or more places
// the event at that fraction of the state's length instead (0.5: half-way through), which keeps
// the release of an attack in place when the state's length is tuned.
struct AnimatorEvent {
    float time = 0.f;
    std::string function;
    std::string component;
    float normalizedTime = -1.f;

    // Seconds into `state` at which the event fires.
    float timeIn(const AnimatorState& state) const;
};

// The procedural pose a state gives the model, so that states read on screen without clips.
enum class AnimatorPose { None, Idle, Run, Die, Win, Work, Fire, Attack, Cast };

struct AnimatorState {
    std::string name;
    float length = 1.f;
    bool loop = true;
    float speed = 1.f;
    AnimatorPose pose = AnimatorPose::None;
    std::string poseParameter;
    std::vector<AnimatorEvent> events;
    std::string speedParameter{};
};

// An animation controller asset ("AnimatorController" in files).
class AnimatorController : public Asset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    const AnimatorState* state(const std::string& name) const;
    int stateIndex(const std::string& name) const;
    const AnimatorParameter* parameter(const std::string& name) const;
};

}  // namespace engine
