#pragma once

#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/component.h"

namespace game {

// A state value: a member of some registered enumeration. Equal when enumeration and member match.
struct StateValue {
    std::type_index type = typeid(void);
    int value = 0;
    template <class E>
    static StateValue of(E e) {
        return {typeid(E), static_cast<int>(e)};
    }
    bool operator==(const StateValue& o) const { return type == o.type && value == o.value; }
    bool operator<(const StateValue& o) const {
        return type != o.type ? type < o.type : value < o.value;
    }
    // The member's name ("GameStart").
    std::string name() const;
};

class SimpleStateMachine;

// A parameterless hook bound to its machine. The default is DoNothing, so a hook is never empty.
struct StateAction {
    using Thunk = void (*)(SimpleStateMachine&);
    Thunk thunk = nullptr;
    SimpleStateMachine* self = nullptr;
    void operator()() const;
    bool isDoNothing() const { return thunk == nullptr; }
    bool operator==(const StateAction&) const = default;
};

// Base of state machines keyed by an enumeration. Hooks are found by name — the state's member
// name, "_", the hook name — and bound once per (state, hook) for the component's life.
class SimpleStateMachine : public engine::Component {
  public:
    struct State {
        StateAction DoUpdate;
        StateAction DoFixedUpdate;
        StateAction DoLateUpdate;
        StateAction DoManualUpdate;
        StateAction enterState;
        StateAction exitState;
        std::optional<StateValue> currentState;
    };

    bool DebugGui = false;
    glm::vec2 DebugGuiPosition{0.f, 0.f};
    std::string DebugGuiTitle = "State Screen";
    State state;
    std::optional<StateValue> lastState;

    std::optional<StateValue> currentState() const { return state.currentState; }
    const std::optional<StateValue>& queuedCommand() const { return queueCommand; }
    void setCurrentState(const StateValue& value);
    template <class E>
    void setCurrentState(E e) {
        setCurrentState(StateValue::of(e));
    }

    static void DoNothing() {}
    static StateAction doNothing() { return {}; }

    // The debug panel's field text: "State: GameStart" (nothing after the colon while empty).
    std::string debugStateText() const;
    float stateEnteredAt() const { return timeEnteredState; }

    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onGUI() override;

  protected:
    std::optional<StateValue> queueCommand;
    float timeEnteredState = 0.f;

    virtual void EarlyGlobalSuperUpdate() {}
    virtual void LateGlobalSuperUpdate() {}

    // The subclass's hook methods by full name ("GameStart_EnterState"). The search below is the
    // costly step that the cache bounds to once per state and hook name.
    using HookTable = std::map<std::string, StateAction::Thunk, std::less<>>;
    virtual const HookTable& hookTable() const;
    virtual StateAction findHook(const std::string& fullName);

    StateAction bindHook(const StateValue& v, const std::string& hookName, StateAction fallback);

  private:
    std::map<StateValue, std::map<std::string, StateAction>> _cache;
};

}  // namespace game
