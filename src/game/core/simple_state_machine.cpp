/*
 * Runs a state machine whose behaviour per state is a set of hooks looked up by name.
 * setCurrentState() records the change, runs the old exit hook, binds the hooks of the new state
 * into `state` and runs its enter hook; the frame methods then call whatever is bound there.
 * bindHook() builds the name, findHook() searches the subclass's table, and `_cache` keeps the
 * outcome. The registration at the end exposes the panel settings and the current values as
 * read-only text.
 */
#include "game/core/simple_state_machine.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/debug_box.h"

namespace game {

std::string StateValue::name() const {
    const engine::EnumInfo* e = engine::TypeRegistry::instance().findEnum(type);
    const std::string* n = e ? e->nameOf(value) : nullptr;
    // An unregistered enumeration or an unnamed value yields the number, so value 3 would look for
    // hooks such as "3_Update".
    return n ? *n : std::to_string(value);
}

void StateAction::operator()() const {
    // A set thunk needs a set `self`; findHook() fills both together.
    if (thunk)
        thunk(*self);
    else
        SimpleStateMachine::DoNothing();
}

const SimpleStateMachine::HookTable& SimpleStateMachine::hookTable() const {
    // Static because a reference is returned, so the empty table must outlive the call.
    static const HookTable none;
    return none;
}

StateAction SimpleStateMachine::findHook(const std::string& fullName) {
    const HookTable& table = hookTable();
    auto it = table.find(fullName);
    if (it == table.end()) return doNothing();
    return StateAction{it->second, this};
}

StateAction SimpleStateMachine::bindHook(const StateValue& v, const std::string& hookName,
                                         StateAction fallback) {
    // Misses are cached too, with the fallback of the first call, so a later call for the same
    // state and hook gets that result whatever fallback it passes.
    auto& hooks = _cache[v];
    if (auto it = hooks.find(hookName); it != hooks.end()) return it->second;
    StateAction found = findHook(v.name() + "_" + hookName);
    StateAction result = found.isDoNothing() ? fallback : found;
    hooks[hookName] = result;
    return result;
}

void SimpleStateMachine::setCurrentState(const StateValue& v) {
    // Setting the current state again runs neither its exit nor its enter hook and keeps the entry
    // time.
    if (state.currentState && *state.currentState == v) return;
    lastState = state.currentState;
    timeEnteredState = clock().time;
    state.currentState = v;
    // The exit hook still bound belongs to the state being left; it already sees the next state.
    state.exitState();
    state.DoUpdate = bindHook(v, "Update", doNothing());
    state.DoFixedUpdate = bindHook(v, "FixedUpdate", doNothing());
    state.DoLateUpdate = bindHook(v, "LateUpdate", doNothing());
    state.DoManualUpdate = bindHook(v, "ManualUpdate", doNothing());
    state.enterState = bindHook(v, "EnterState", doNothing());
    state.exitState = bindHook(v, "ExitState", doNothing());
    // Runs last because the hook may itself change the state: the exit hook of `v` is already
    // bound by then, and nothing after this line overwrites what the nested change binds.
    state.enterState();
}

std::string SimpleStateMachine::debugStateText() const {
    return "State: " + (state.currentState ? state.currentState->name() : std::string());
}

void SimpleStateMachine::update() {
    // A state change made here takes effect in this same frame, since DoUpdate is read afterwards.
    EarlyGlobalSuperUpdate();
    state.DoUpdate();
    LateGlobalSuperUpdate();
}

void SimpleStateMachine::fixedUpdate() { state.DoFixedUpdate(); }

void SimpleStateMachine::lateUpdate() { state.DoLateUpdate(); }

void SimpleStateMachine::onGUI() {
    if (!DebugGui) return;
    engine::DebugBox box(DebugGuiTitle, DebugGuiPosition, {200.f, 50.f});
    // Redrawn from the state every time: whatever is typed into the field is discarded.
    if (box.visible()) engine::debugTextField("state", debugStateText());
}

namespace {
using engine::TypeBuilder;
const engine::TypeRegistration<SimpleStateMachine> reg(
    "SimpleStateMachine", [](TypeBuilder<SimpleStateMachine>& t) {
        t.base<engine::Component>()
            .field<&SimpleStateMachine::DebugGui>("Shows a panel with the current state")
            .field<&SimpleStateMachine::DebugGuiPosition>(
                "Top-left corner of the state panel, screen pixels")
            .field<&SimpleStateMachine::DebugGuiTitle>("Title of the state panel");
        // Set by code only, so read-only; they show in dumps under their member names.
        t.property<std::string>(
            "queueCommand",
            [](const SimpleStateMachine& m) {
                // A state without a value is shown as empty text.
                return m.queuedCommand() ? m.queuedCommand()->name() : "";
            },
            nullptr, "Set by the game: the state change waiting for the next frame");
        t.property<float>(
            "timeEnteredState", [](const SimpleStateMachine& m) { return m.stateEnteredAt(); },
            nullptr, "Set by the game: game time at which the current state began");
        t.property<std::string>(
            "currentState",
            [](const SimpleStateMachine& m) {
                return m.currentState() ? m.currentState()->name() : "";
            },
            nullptr, "Set by the game: the current state");
        t.property<std::string>(
            "lastState",
            [](const SimpleStateMachine& m) { return m.lastState ? m.lastState->name() : ""; },
            nullptr, "Set by the game: the state before the current one");
    });
}  // namespace

}  // namespace game
