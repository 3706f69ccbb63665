/*
 * Pins down when life-cycle calls reach a component and in what order. Probes append label and
 * hook name to one journal, and the tests drain it between steps, so a comparison sees just the
 * calls made since the last drain. Most probes are added inside a construction scope and go live
 * on activation; then frames are run with chosen durations. Further tests cover references to
 * destroyed objects, transforms and event order.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "support/expect_near.h"
#include "support/test_support.h"

namespace {

using testing_support::runFrames;

// Writes every life-cycle call it receives into a shared journal.
class Probe : public engine::Component {
  public:
    Probe(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
    // Borrowed from the fixture; it must outlive the probe, whose last calls come while it is
    // being destroyed.
    std::vector<std::string>* journal;
    std::string label;
    std::function<void(Probe&)> onUpdate;

    // Label "a" with hook "update" gives "a.update".
    void note(const std::string& hook) { journal->push_back(label + "." + hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    // The entry is written before the hook runs, so it precedes whatever the hook causes, such as
    // "c.awake" of an object spawned there.
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // Declared first: the world's teardown still writes into it.
    std::vector<std::string> journal;
    engine::World world;

    // Built inside a construction scope: the object goes live when the test activates it.
    Probe& addProbe(engine::GameObject& o, const std::string& label) {
        // The scope ends on return, but awake still waits until the test activates the object. The
        // returned probe can thus be given its onUpdate before any call reaches it.
        engine::Scene::Construction building(world.scene());
        return o.addComponent<Probe>(&journal, label);
    }
    // Hands over the entries and leaves the journal empty.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

// Activation by itself gives awake and onEnable; start is held back until the next frame, just
// ahead of the first update.
TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenThePasses) {
    engine::GameObject& o = world.scene().createObject("A");
    addProbe(o, "a");
    world.scene().activate(o);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.onEnable"}));

    world.frame(1.f / 60.f);  // frame 0: time 0, no fixed step yet
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.update", "a.lateUpdate"}));

    world.frame(0.02f);  // one fixed step's worth
    EXPECT_EQ(take(), (std::vector<std::string>{"a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndItsCap) {
    engine::GameObject& o = world.scene().createObject("A");
    addProbe(o, "a");
    world.scene().activate(o);
    // Uses up the frame at time 0, so the durations below count in full towards fixed steps.
    world.frame(0.f);
    take();
    auto fixedCount = [&] {
        int n = 0;
        // Draining the journal makes each count cover just the frames since the count before.
        for (auto& e : take()) n += e == "a.fixedUpdate" ? 1 : 0;
        return n;
    };
    world.frame(0.05f);  // 2 steps, 0.01 carried
    EXPECT_EQ(fixedCount(), 2);
    world.frame(0.01f);  // carried 0.01 + 0.01 = one more
    EXPECT_EQ(fixedCount(), 1);
    // With steps of 0.02 s, 0.3333 / 0.02 = 16.67, so 16 whole steps run instead of the 250 that 5
    // s would ask for.
    world.frame(5.f);  // a long stall is capped at 0.3333 s of steps
    EXPECT_EQ(fixedCount(), 16);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    engine::GameObject& spawner = world.scene().createObject("Spawner");
    Probe& s = addProbe(spawner, "s");
    bool spawned = false;
    s.onUpdate = [&](Probe&) {
        // The hook runs in every update, so without this flag a second child would appear in the
        // next frame.
        if (spawned) return;
        spawned = true;
        // Added outside any construction scope: awake and onEnable run at once.
        world.scene().createObject("Child").addComponent<Probe>(&journal, "c");
    };
    world.scene().activate(spawner);
    world.frame(0.f);
    // The child starts in the same frame (before late update) and first updates in the next.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"s.awake", "s.onEnable", "s.start", "s.update", "c.awake",
                                        "c.onEnable", "c.start", "s.lateUpdate", "c.lateUpdate"}));
    world.frame(1.f / 60.f);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"s.update", "c.update", "s.lateUpdate", "c.lateUpdate"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    engine::GameObject& parent = world.scene().createObject("Parent");
    engine::GameObject& child = world.scene().createObject("Child", &parent.transform());
    Probe& p = addProbe(parent, "p");
    addProbe(child, "c");
    world.scene().activate(parent);
    world.frame(0.f);
    take();

    engine::Ref<engine::GameObject> childRef(&child);
    // The parent destroys itself from its own update, and the child goes with it.
    p.onUpdate = [&](Probe& self) {
        world.scene().destroy(self.gameObject());
        // Still there for the rest of the frame.
        EXPECT_TRUE(childRef);
    };
    world.frame(1.f / 60.f);
    auto j = take();
    // Updates come earlier in the journal, so just the last four entries are compared. Both
    // objects are disabled before either is destroyed, parent first.
    EXPECT_EQ(
        std::vector<std::string>(j.end() - 4, j.end()),
        (std::vector<std::string>{"p.onDisable", "c.onDisable", "p.onDestroy", "c.onDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.scene().find("/Parent"), nullptr);
    // Neither object may linger in the scene's list, even though destroy was called on the parent
    // alone.
    EXPECT_TRUE(world.scene().objects().empty());
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsUpdatesUntilReactivated) {
    engine::GameObject& o = world.scene().createObject("A");
    addProbe(o, "a");
    world.scene().activate(o);
    world.frame(0.f);
    take();
    o.setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.onDisable"}));
    // A frame of zero length still runs the update passes, so an empty journal shows that the
    // inactive object was skipped.
    world.frame(0.f);
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    world.frame(0.f);
    // Awake and start happen once in a lifetime, so neither is repeated on reactivation.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.onEnable", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInactiveAwakeWhenFirstActivated) {
    engine::GameObject& o = world.scene().createObject("A");
    o.setActive(false);
    addProbe(o, "a");
    // Activating an inactive object gives no calls; awake stays pending until setActive(true),
    // which delivers it at once, without a frame.
    world.scene().activate(o);
    world.frame(0.f);
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.onEnable"}));
}

TEST_F(LifecycleTest, AFaultInACallbackIsLoggedAndTheFrameGoesOn) {
    testing_support::LogCapture log;
    engine::GameObject& o = world.scene().createObject("Broken");
    engine::GameObject& other = world.scene().createObject("Fine");
    Probe& broken = addProbe(o, "b");
    addProbe(other, "f");
    // An empty reference throws from require. The world must catch that, log the object's path and
    // the hook's name, and carry on.
    broken.onUpdate = [](Probe&) { engine::Ref<engine::GameObject>().require(); };
    world.scene().activate(o);
    world.scene().activate(other);
    world.frame(0.f);
    EXPECT_TRUE(log.hasError("/Broken"));
    EXPECT_TRUE(log.hasError(".update: required reference is empty"));
    auto j = take();
    // The other object must still get its update in the frame where the first one threw.
    EXPECT_NE(std::find(j.begin(), j.end(), "f.update"), j.end());
}

TEST(RefTest, TestsFalseOnceItsTargetIsDestroyed) {
    engine::World world;
    engine::GameObject& o = world.scene().createObject("A");
    engine::Transform* t = &o.transform();
    engine::Ref<engine::GameObject> ref(&o);
    engine::Ref<engine::Transform> tref(t);
    // Converting to a reference to the base type keeps following the same target, so it must turn
    // false along with the others.
    engine::Ref<engine::Component> asBase = tref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(asBase.get(), t);
    world.scene().destroy(o);
    EXPECT_TRUE(ref);  // until the end of the frame
    // Destruction is deferred, so a frame has to finish before the references turn false.
    world.frame(0.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_FALSE(asBase);
    EXPECT_THROW(ref.require(), engine::MissingReference);
}

TEST(TransformTest, ParentingKeepsTheWorldPoseAndEulerAnglesRoundTrip) {
    engine::World world;
    auto& parent = world.scene().createObject("P");
    auto& child = world.scene().createObject("C");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setPosition({1, 2, 4});
    // The child sits one unit along +z from the parent. Parenting recomputes its local position so
    // that its world position stays put, which the z of 4 confirms.
    child.transform().setParent(&parent.transform());
    const glm::vec3 local = child.transform().localPosition();
    EXPECT_NEAR(local.x, -1.f, 1e-5f);  // +z in the world is -x in a parent turned 90° about y
    EXPECT_NEAR(local.z, 0.f, 1e-5f);
    const glm::vec3 world_ = child.transform().position();
    EXPECT_NEAR(world_.z, 4.f, 1e-5f);
    // Forward is +z, which a turn of 90° about y carries onto +x.
    EXPECT_NEAR(parent.transform().forward().x, 1.f, 1e-5f);

    // The angles are compared number by number, so an equivalent rotation is not enough: 270 must
    // not come back as -90.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 45, 5)}) {
        const glm::vec3 back = engine::eulerDegreesFromQuat(engine::quatFromEulerDegrees(e));
        testing_support::expectNear(back, e, 1e-3f);
    }
}

// Both listeners share one method, so unsubscribing has to match the target as well. Raising 5
// gives 105 and 205; with a gone, raising 6 gives just 206.
TEST(EventTest, RaisesInOrderAndUnsubscribesByHandlerIdentity) {
    struct Listener {
        std::vector<int>* out;
        int id;
        void on(int v) { out->push_back(id * 100 + v); }
    };
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    engine::Event<int> e;
    e.subscribe<&Listener::on>(&a);
    e.subscribe<&Listener::on>(&b);
    e.raise(5);
    e.unsubscribe<&Listener::on>(&a);
    e.raise(6);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 206}));
}

}  // namespace
