/*
 * Drives a small state machine component inside a world and checks which hooks run, and in what
 * order, when its state is set or a frame passes. The machine joins the name of a registered enum
 * value with a suffix, as in Red_EnterState, looks that name up in the hook table and keeps the
 * found actions for later visits. The hooks append their names to a journal, so a test clears it,
 * acts, and compares the whole sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/simple_state_machine.h"

namespace {

enum class Light { Red, Green, Blue };
// These strings become the first part of the hook names, so "Red" has to match the spelling in
// "Red_EnterState" for that hook to be found.
const engine::EnumRegistration<Light> lights("Light", {{"Red", Light::Red},
                                                       {"Green", Light::Green},
                                                       {"Blue", Light::Blue}});

// A machine with hooks for Red and Green only; it journals every hook and counts name searches.
class Traffic : public game::SimpleStateMachine {
  public:
    std::vector<std::string> journal;
    int searches = 0;
    std::string seenDuringExit;

    void Red_EnterState() { journal.push_back("Red_EnterState"); }
    void Red_ExitState() {
        journal.push_back("Red_ExitState");
        // Both members already describe the change when the exit hook runs: leaving Red for Green
        // gives "Green/Red".
        seenDuringExit = currentState()->name() + "/" + lastState->name();
    }
    void Red_Update() { journal.push_back("Red_Update"); }
    void Green_EnterState() { journal.push_back("Green_EnterState"); }

  protected:
    void EarlyGlobalSuperUpdate() override { journal.push_back("early"); }
    void LateGlobalSuperUpdate() override { journal.push_back("late"); }
    // The table is static and shared by all instances, so its entries capture nothing and receive
    // the machine as an argument.
    const HookTable& hookTable() const override {
        static const HookTable table = {
            {"Red_EnterState",
             [](SimpleStateMachine& m) { static_cast<Traffic&>(m).Red_EnterState(); }},
            {"Red_ExitState",
             [](SimpleStateMachine& m) { static_cast<Traffic&>(m).Red_ExitState(); }},
            {"Red_Update", [](SimpleStateMachine& m) { static_cast<Traffic&>(m).Red_Update(); }},
            {"Green_EnterState",
             [](SimpleStateMachine& m) { static_cast<Traffic&>(m).Green_EnterState(); }},
        };
        return table;
    }
    game::StateAction findHook(const std::string& fullName) override {
        // Counted before the lookup, so a name missing from the table counts too.
        ++searches;
        return SimpleStateMachine::findHook(fullName);
    }
};

struct StateMachineTest : ::testing::Test {
    engine::World world;
    // Declared after world because its initializer creates the object in that world's scene.
    Traffic& m = world.scene().createObject("M").addComponent<Traffic>();
};

TEST_F(StateMachineTest, FirstChangeRunsDoNothingExitThenBindsAndEnters) {
    EXPECT_FALSE(m.currentState());
    EXPECT_EQ(m.debugStateText(), "State: ");
    m.setCurrentState(Light::Red);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"Red_EnterState"}));
    EXPECT_FALSE(m.lastState);
    EXPECT_FALSE(m.state.DoUpdate.isDoNothing());
    // Red has an update hook but no fixed update hook, so this action stays the do-nothing one.
    EXPECT_TRUE(m.state.DoFixedUpdate.isDoNothing());
}

TEST_F(StateMachineTest, ExitHookSeesTheNextStateAndTheOneBeingLeft) {
    m.setCurrentState(Light::Red);
    m.journal.clear();
    m.setCurrentState(Light::Green);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"Red_ExitState", "Green_EnterState"}));
    EXPECT_EQ(m.seenDuringExit, "Green/Red");
    EXPECT_EQ(m.debugStateText(), "State: Green");
}

TEST_F(StateMachineTest, WritingTheCurrentValueChangesNothing) {
    world.frame(0.f);
    m.setCurrentState(Light::Red);
    const auto last = m.lastState;
    const float entered = m.stateEnteredAt();
    // Moves the clock on by half a second, so a repeated entry would show up as a different entry
    // time.
    world.frame(0.5f);
    m.journal.clear();
    m.setCurrentState(Light::Red);
    EXPECT_TRUE(m.journal.empty());
    EXPECT_EQ(m.lastState, last);
    EXPECT_EQ(m.stateEnteredAt(), entered);
}

TEST_F(StateMachineTest, AStateWithoutHooksStillRunsTheGlobalUpdates) {
    m.setCurrentState(Light::Blue);
    for (auto* a : {&m.state.DoUpdate, &m.state.DoFixedUpdate, &m.state.DoLateUpdate,
                    &m.state.DoManualUpdate, &m.state.enterState, &m.state.exitState})
        EXPECT_TRUE(a->isDoNothing());
    m.journal.clear();
    world.frame(0.f);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"early", "late"}));
    m.setCurrentState(Light::Red);
    m.journal.clear();
    world.frame(0.f);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"early", "Red_Update", "late"}));
}

TEST_F(StateMachineTest, EnteringAStateAgainReusesTheCachedBindings) {
    m.setCurrentState(Light::Red);
    m.setCurrentState(Light::Green);
    EXPECT_EQ(m.searches, 12);  // six hook names for each of two states
    m.setCurrentState(Light::Red);
    m.setCurrentState(Light::Green);
    EXPECT_EQ(m.searches, 12);
}

}  // namespace
