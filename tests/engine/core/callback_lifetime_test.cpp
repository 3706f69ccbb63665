/*
 * Checks that callbacks stop when the object they reach into is disabled or destroyed, for event
 * handlers and for tweens. Both halves are parameterized: a case sets up an owner, applies one
 * change to it, then counts which callbacks still arrive. The counters live in the test body, so
 * they can be read after the owner is gone. Event cases also change the scene from inside a raise,
 * while tween cases make the change partway through the run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "support/test_support.h"

namespace {

// Listens to an event from the moment it is enabled, the way game code does: by connection, or
// by subscription on (target, method).
class Listener : public engine::Component {
  public:
    Listener(engine::Event<int>& e, bool bySubscription, int& heardCount)
        : source(e), subscribes(bySubscription), heard(heardCount) {}
    engine::Event<int>& source;
    bool subscribes;
    int& heard;  // outside the listener, so that it can be read once the listener is gone
    // Stays empty in the subscribing form. Assigning another connection over it drops the handler
    // it held.
    engine::Connection connection;

    // Runs again on every enabling, so the connected form relies on its earlier handler having
    // gone when the component was disabled.
    void onEnable() override {
        if (subscribes)
            source.subscribe<&Listener::hear>(this);
        else
            connection = source.connect<&Listener::hear>(this);
    }
    void hear(int) { ++heard; }
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct EventLifetimeCase {
    std::string name;
    bool bySubscription;
    // Null when nothing is to happen ahead of the raise.
    std::function<void(engine::Scene&, engine::GameObject&, Listener&)> before;  // before a raise
    bool destroyDuringRaise;
    int heard;         // by the listener over one raise
    bool handlerKept;  // the listener's handler is still there after the raise
};

class EventLifetimeTest : public ::testing::TestWithParam<EventLifetimeCase> {};

TEST_P(EventLifetimeTest, AHandlerLastsAsLongAsItsOwner) {
    const EventLifetimeCase& c = GetParam();
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::Event<int> event;
    // Null until the listener exists. The handler below captures the variable by reference and so
    // reads the value it has at the raise.
    engine::GameObject* doomed = nullptr;
    // Connected first, so it runs before the listener within a raise.
    engine::Connection first = event.connect([&](int) {
        if (c.destroyDuringRaise && doomed) scene.destroyImmediate(*doomed);
    });
    engine::GameObject& object = scene.createObject("Listener");
    int heard = 0;
    Listener& listener = object.addComponent<Listener>(event, c.bySubscription, heard);
    doomed = &object;
    // The listener reference may dangle after this call, so nothing below uses it.
    if (c.before) c.before(scene, object, listener);

    event.raise(1);
    EXPECT_EQ(heard, c.heard);
    // Two handlers are the one connected first plus the listener's; one means that just the first
    // is left.
    EXPECT_EQ(event.handlerCount(), c.handlerKept ? 2u : 1u);
    // The first handler must survive even when it destroyed another handler's owner during its own
    // call.
    EXPECT_TRUE(first.connected());
}

const auto disable = [](engine::Scene&, engine::GameObject&, Listener& l) { l.setEnabled(false); };
const auto deactivate = [](engine::Scene&, engine::GameObject& o, Listener&) {
    o.setActive(false);
};
const auto destroy = [](engine::Scene& s, engine::GameObject& o, Listener&) {
    s.destroyImmediate(o);
};
// Enabling connects a second time. A count of 2 handlers and 1 call shows that the old connection
// went; had it stayed, there would be 3 and 2.
const auto reconnect = [](engine::Scene&, engine::GameObject&, Listener& l) {
    l.setEnabled(false);
    l.setEnabled(true);
};
const auto disconnect = [](engine::Scene&, engine::GameObject&, Listener& l) {
    l.connection = engine::Connection();
};

INSTANTIATE_TEST_SUITE_P(
    Cases, EventLifetimeTest,
    ::testing::Values(
        EventLifetimeCase{"connected", false, nullptr, false, 1, true},
        EventLifetimeCase{"connectedThenDisabled", false, disable, false, 0, false},
        EventLifetimeCase{"connectedThenDeactivated", false, deactivate, false, 0, false},
        EventLifetimeCase{"connectedThenDestroyed", false, destroy, false, 0, false},
        EventLifetimeCase{"connectedAndDestroyedDuringTheRaise", false, nullptr, true, 0, false},
        EventLifetimeCase{"reconnectedOnEnable", false, reconnect, false, 1, true},
        EventLifetimeCase{"connectionDropped", false, disconnect, false, 0, false},
        // A subscription is ended by hand in onDisable; only destruction ends it by itself.
        EventLifetimeCase{"subscribedThenDisabled", true, disable, false, 1, true},
        EventLifetimeCase{"subscribedThenDestroyed", true, destroy, false, 0, false},
        EventLifetimeCase{"subscribedAndDestroyedDuringTheRaise", true, nullptr, true, 0, false}),
    [](const auto& info) { return info.param.name; });

// The handle turns false by itself when the event is destroyed, and a later disconnect has nothing
// left to do.
TEST(ConnectionTest, OutlivingItsEventIsHarmless) {
    engine::Connection kept;
    {
        engine::Event<> event;
        kept = event.connect([] {});
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.disconnect();
}

// A component that starts a tween whose callbacks reach into it.
class Owner : public engine::Component {};

struct TweenLifetimeCase {
    std::string name;
    bool owned;
    std::function<void(engine::Scene&, engine::GameObject&, Owner&)> midway;
    // Two of the three tweens carry a completion callback, so the count is 2 when they finish and
    // 0 when they are stopped. The value ramp is judged by its steps instead.
    int completions;
};

class TweenLifetimeTest : public ::testing::TestWithParam<TweenLifetimeCase> {};

TEST_P(TweenLifetimeTest, AnOwnedTweenEndsWithItsOwner) {
    const TweenLifetimeCase& c = GetParam();
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::GameObject& object = scene.createObject("Owner");
    Owner& owner = object.addComponent<Owner>();
    world.frame(0.f);
    int completions = 0, steps = 0;
    // The unary plus turns both lambdas into plain function pointers. Without it they have
    // different types and the braced list cannot be deduced.
    for (auto start : {+[](engine::GameObject&o, std::function<void()> done) {
                           return engine::Tween::delayedCall(o, 0.5f, std::move(done));
                       },
                       +[](engine::GameObject&o, std::function<void()> done) {
                           return engine::Tween::moveLocal(o, {1.f, 0.f, 0.f}, 0.5f)
                               .setOnComplete(std::move(done));
                       }}) {
        engine::TweenHandle h = start(object, [&] { ++completions; });
        // The sole difference between owned and unowned cases. All three tweens are bound to the
        // object either way.
        if (c.owned) h.setOwner(owner);
    }
    engine::TweenHandle ramp =
        engine::Tween::value(object, 0.f, 1.f, 0.5f, [&](float) { ++steps; });
    if (c.owned) ramp.setOwner(owner);
    // Ten frames leave the tweens unfinished, so the change hits them while they run.
    testing_support::runFrames(world, 10);
    if (c.midway) c.midway(scene, object, owner);
    testing_support::runFrames(world, 1);  // a destroyed owner goes at the end of this frame
    // Sampled after the extra frame, so steps taken before a deferred destroy takes effect are not
    // held against the owner.
    const int stepsMidway = steps;
    // Long enough for the 0.5 s tweens to complete if they are still alive.
    testing_support::runFrames(world, 40);
    EXPECT_EQ(completions, c.completions);
    if (c.completions == 0)
        EXPECT_EQ(steps, stepsMidway) << "an owned value ramp stops too";
    else
        EXPECT_GT(steps, stepsMidway);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLifetimeTest,
    ::testing::Values(
        TweenLifetimeCase{"ownerKept", true, nullptr, 2},
        TweenLifetimeCase{
            "ownerDisabled", true,
            [](engine::Scene&, engine::GameObject&, Owner& o) { o.setEnabled(false); }, 0},
        TweenLifetimeCase{"ownerDisabledAndEnabledAgain", true,
                          [](engine::Scene&, engine::GameObject&, Owner& o) {
                              // Disabling ends the tweens for good; enabling in the same breath
                              // does not revive them, hence 0 completions.
                              o.setEnabled(false);
                              o.setEnabled(true);
                          },
                          0},
        TweenLifetimeCase{"ownerDestroyedObjectKept", true,
                          [](engine::Scene& s, engine::GameObject&, Owner& o) { s.destroy(o); }, 0},
        TweenLifetimeCase{
            "unownedWhileAComponentIsDisabled", false,
            [](engine::Scene&, engine::GameObject&, Owner& o) { o.setEnabled(false); }, 2}),
    [](const auto& info) { return info.param.name; });

}  // namespace
