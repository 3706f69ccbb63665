/*
 * Answers name lookups over an animator controller's lists and describes the controller's enums
 * and structs to the reflection registry. The lookups are plain linear scans that keep no state.
 * Animator resolves states through them when it binds or plays, and checks the names used by
 * transitions. The registrations are namespace-scope constants whose constructors do the work
 * during static initialization, so nothing refers to them by name afterwards.
 */
#include "engine/anim/animator_controller.h"

#include "engine/reflect/type_builder.h"

namespace engine {

float AnimatorEvent::timeIn(const AnimatorState& state) const {
    return normalizedTime >= 0.f ? normalizedTime * state.length : time;
}

// The pointer refers into the states vector, so changing that vector can invalidate it.
const AnimatorState* AnimatorController::state(const std::string& name) const {
    const int i = stateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

// The first match wins, so a later state with the same name can't be reached by name.
// Animator::step relies on this when it compares state indices instead of names. Callers must test
// for -1 before indexing.
int AnimatorController::stateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::parameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {
const EnumRegistration<AnimatorParameterType> parameterTypes(
    "AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                              {"Bool", AnimatorParameterType::Bool},
                              {"Trigger", AnimatorParameterType::Trigger}});
// Animator reads a set bool or trigger as 1 and a clear one as 0 before applying the mode. Greater
// and Less are strict: 0.5 against a threshold of 0.5 passes neither.
const EnumRegistration<AnimatorConditionMode> conditionModes(
    "AnimatorConditionMode", {{"Greater", AnimatorConditionMode::Greater},
                              {"Less", AnimatorConditionMode::Less},
                              {"If", AnimatorConditionMode::If},
                              {"IfNot", AnimatorConditionMode::IfNot}});
// Each pose listed here has its own case in poseAt in animator.cpp, so a new one needs both.
const EnumRegistration<AnimatorPose> poses("AnimatorPose", {{"None", AnimatorPose::None},
                                                            {"Idle", AnimatorPose::Idle},
                                                            {"Run", AnimatorPose::Run},
                                                            {"Die", AnimatorPose::Die},
                                                            {"Win", AnimatorPose::Win},
                                                            {"Work", AnimatorPose::Work},
                                                            {"Fire", AnimatorPose::Fire},
                                                            {"Attack", AnimatorPose::Attack},
                                                            {"Cast", AnimatorPose::Cast}});

const TypeRegistration<AnimatorParameter> parameterType(
    "AnimatorParameter", [](TypeBuilder<AnimatorParameter>& t) {
        // Binding copies both defaults whatever the type, so a Trigger whose defaultBool is true
        // starts out set.
        t.field<&AnimatorParameter::name>("Name the game sets the parameter by")
            .field<&AnimatorParameter::type>("Float, Bool or Trigger")
            .field<&AnimatorParameter::defaultFloat>("Starting value of a float parameter")
            .field<&AnimatorParameter::defaultBool>("Starting value of a bool parameter");
    });
const TypeRegistration<AnimatorCondition> conditionType(
    "AnimatorCondition", [](TypeBuilder<AnimatorCondition>& t) {
        t.field<&AnimatorCondition::parameter>("Parameter the condition tests")
            .field<&AnimatorCondition::mode>(
                "Greater/Less compare a float with the threshold; If/IfNot test a bool")
            .field<&AnimatorCondition::threshold>("Value a float parameter is compared with");
    });
const TypeRegistration<AnimatorTransition> transitionType(
    "AnimatorTransition", [](TypeBuilder<AnimatorTransition>& t) {
        // List order is priority: the first transition that passes is taken, after those from
        // "Any" have been tried. A looping state's normalized time grows past 1, so an exitTime of
        // 1.5 waits one and a half cycles there.
        t.field<&AnimatorTransition::from>("State the transition leaves, or \"Any\"")
            .field<&AnimatorTransition::to>("State the transition enters")
            .field<&AnimatorTransition::trigger>(
                "Trigger parameter that fires the transition; empty for conditions only")
            .field<&AnimatorTransition::conditions>("Conditions that must all hold")
            .field<&AnimatorTransition::exitTime>(
                "Also waits for this fraction of the state to play; below 0 to not wait")
            .field<&AnimatorTransition::canTransitionToSelf>(
                "An \"Any\" transition may restart the state it enters");
    });
const TypeRegistration<AnimatorEvent> eventType("AnimatorEvent", [](TypeBuilder<AnimatorEvent>& t) {
    t.field<&AnimatorEvent::time>("Seconds into the state at which the operation is called")
        .field<&AnimatorEvent::function>(
            "Operation called on the animator's object (or its nearest ancestor that has it)")
        .field<&AnimatorEvent::component>(
            "Only components of this type are searched; empty for any")
        .field<&AnimatorEvent::normalizedTime>(
            "Fraction of the state at which the call happens; below 0 to use time instead");
});
const TypeRegistration<AnimatorState> stateType("AnimatorState", [](TypeBuilder<AnimatorState>& t) {
    // The speed and its parameter multiply: 2 with a parameter at 0.5 plays at normal rate, and a
    // parameter at 0 or below holds the state. The pose parameter is clamped to 0..1.
    t.field<&AnimatorState::name>("Name of the state, used by transitions and Play")
        .field<&AnimatorState::length>("Length of the state in seconds")
        .field<&AnimatorState::loop>("The state starts over when it ends")
        .field<&AnimatorState::speed>("Playback speed multiplier")
        .field<&AnimatorState::pose>("Procedural pose the state gives the model")
        .field<&AnimatorState::poseParameter>(
            "Float parameter that scales the pose; empty for none")
        .field<&AnimatorState::events>("Operations called at set times of the state")
        .field<&AnimatorState::speedParameter>(
            "Float parameter that scales the playback speed; empty for none");
});
const TypeRegistration<AnimatorController> controllerType(
    "AnimatorController", [](TypeBuilder<AnimatorController>& t) {
        // When defaultState names no state, binding enters the first one in the list; a play
        // requested before binding replaces defaultState.
        t.field<&AnimatorController::parameters>("Parameters the game sets by name")
            .field<&AnimatorController::states>("States the model can be in")
            .field<&AnimatorController::transitions>("Rules for moving between states")
            .field<&AnimatorController::defaultState>("State entered first");
    });
}  // namespace

}  // namespace engine
