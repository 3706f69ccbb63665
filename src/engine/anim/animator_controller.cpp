#include "engine/anim/animator_controller.h"

#include "engine/reflect/type_builder.h"

namespace engine {

float AnimatorEvent::timeIn(const AnimatorState& state) const {
    return normalizedTime >= 0.f ? normalizedTime * state.length : time;
}

const AnimatorState* AnimatorController::state(const std::string& name) const {
    const int i = stateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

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
const EnumRegistration<AnimatorConditionMode> conditionModes(
    "AnimatorConditionMode", {{"Greater", AnimatorConditionMode::Greater},
                              {"Less", AnimatorConditionMode::Less},
                              {"If", AnimatorConditionMode::If},
                              {"IfNot", AnimatorConditionMode::IfNot}});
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
        t.field("name", &AnimatorParameter::name)
            .field("type", &AnimatorParameter::type)
            .field("defaultFloat", &AnimatorParameter::defaultFloat)
            .field("defaultBool", &AnimatorParameter::defaultBool);
    });
const TypeRegistration<AnimatorCondition> conditionType(
    "AnimatorCondition", [](TypeBuilder<AnimatorCondition>& t) {
        t.field("parameter", &AnimatorCondition::parameter)
            .field("mode", &AnimatorCondition::mode)
            .field("threshold", &AnimatorCondition::threshold);
    });
const TypeRegistration<AnimatorTransition> transitionType(
    "AnimatorTransition", [](TypeBuilder<AnimatorTransition>& t) {
        t.field("from", &AnimatorTransition::from)
            .field("to", &AnimatorTransition::to)
            .field("trigger", &AnimatorTransition::trigger)
            .field("conditions", &AnimatorTransition::conditions)
            .field("exitTime", &AnimatorTransition::exitTime)
            .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    });
const TypeRegistration<AnimatorEvent> eventType("AnimatorEvent", [](TypeBuilder<AnimatorEvent>& t) {
    t.field("time", &AnimatorEvent::time)
        .field("function", &AnimatorEvent::function)
        .field("component", &AnimatorEvent::component)
        .field("normalizedTime", &AnimatorEvent::normalizedTime);
});
const TypeRegistration<AnimatorState> stateType("AnimatorState", [](TypeBuilder<AnimatorState>& t) {
    t.field("name", &AnimatorState::name)
        .field("length", &AnimatorState::length)
        .field("loop", &AnimatorState::loop)
        .field("speed", &AnimatorState::speed)
        .field("pose", &AnimatorState::pose)
        .field("poseParameter", &AnimatorState::poseParameter)
        .field("events", &AnimatorState::events)
        .field("speedParameter", &AnimatorState::speedParameter);
});
const TypeRegistration<AnimatorController> controllerType(
    "AnimatorController", [](TypeBuilder<AnimatorController>& t) {
        t.field("parameters", &AnimatorController::parameters)
            .field("states", &AnimatorController::states)
            .field("transitions", &AnimatorController::transitions)
            .field("defaultState", &AnimatorController::defaultState);
    });
}  // namespace

}  // namespace engine
