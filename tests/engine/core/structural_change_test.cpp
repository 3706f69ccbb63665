/*
 * Checks that objects and components can be made, destroyed, switched or moved from inside a
 * callback without a live component being skipped or run twice. Tally logs each hook with its
 * frame into a shared Journal, and Actor, which builds on it, makes one change from the callback
 * its row names. The test runs until a whole frame has passed since the change, then reads the
 * journal for both frames. A last test fixes the moment at which an immediate destroy inside a
 * pass takes effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/routine/routines.h"
#include "engine/tween/tween_manager.h"

namespace structural_change_test {
namespace {

// Every life-cycle call, with the frame it ran in.
struct Journal {
    struct Entry {
        long frame;
        std::string who;
        std::string hook;
    };
    std::vector<Entry> entries;

    void note(long frame, const std::string& who, const std::string& hook) {
        entries.push_back({frame, who, hook});
    }
    int count(const std::string& who, const std::string& hook, long frame) const {
        int n = 0;
        for (const Entry& e : entries) n += e.who == who && e.hook == hook && e.frame == frame;
        return n;
    }
    long firstFrame(const std::string& who, const std::string& hook) const {
        for (const Entry& e : entries)
            if (e.who == who && e.hook == hook) return e.frame;
        return -1;
    }
    // Names of components that ran a per-pass hook before their start.
    std::vector<std::string> ranBeforeStart() const {
        // Entries stand in call order, so one walk is enough: a name enters started at its start
        // entry, and a per-pass hook seen before that is reported. Components are told apart by
        // name alone, so two in one journal must not share one.
        std::vector<std::string> started, out;
        for (const Entry& e : entries) {
            if (e.hook == "start") started.push_back(e.who);
            const bool perPass =
                e.hook == "fixedUpdate" || e.hook == "update" || e.hook == "lateUpdate";
            if (perPass && std::find(started.begin(), started.end(), e.who) == started.end())
                out.push_back(e.who + "." + e.hook);
        }
        return out;
    }
};

// Logs under who rather than the object's name, since a second Tally on the same object needs a
// name of its own. The journal is not owned and must outlive the component.
class Tally : public engine::Component {
  public:
    Tally(Journal* j, std::string w) : journal(j), who(std::move(w)) {}
    Journal* journal;
    std::string who;
    void note(const char* hook) { journal->note(clock().frameCount, who, hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
};

// Where the change is made from.
enum class From {
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    Trigger,
    Collision,
    Routine,
    Tween,
    BoundEvent
};
enum class Change {
    Create,
    Destroy,
    DestroyImmediate,
    Enable,
    Disable,
    Reparent,
    AddComponent,
    RemoveComponent
};

// Makes the change once, from the kind of callback it is set up for; frame 2 arms the callbacks
// that need arming.
class Actor : public Tally {
  public:
    explicit Actor(Journal* j) : Tally(j, "actor") {}
    From from = From::Update;
    std::function<void()> change;
    // Optional setup, run in frame 2, for callbacks that fire only after something in the scene
    // has moved.
    std::function<void()> arm;
    long actedIn = -1;

    // A callback can come again, so only the first call makes the change. actedIn is set before
    // change runs, which also stops a nested call.
    void act() {
        if (actedIn >= 0) return;
        actedIn = clock().frameCount;
        change();
    }
    void start() override {
        Tally::start();
        if (from == From::Start) act();
    }
    void fixedUpdate() override {
        Tally::fixedUpdate();
        // Waiting for frame 2 lets the components start and run whole passes before anything
        // changes.
        if (from == From::FixedUpdate && clock().frameCount == 2) act();
    }
    void update() override {
        Tally::update();
        if (clock().frameCount != 2) return;
        if (from == From::Update) act();
        if (from == From::Routine) engine::Routines::start(*this, actNextFrame());
        if (from == From::Tween)
            world().module<engine::TweenManager>()->delayedCall(&gameObject(), 0.f,
                                                                [this] { act(); });
        if (arm) arm();
    }
    void lateUpdate() override {
        Tally::lateUpdate();
        if (from == From::LateUpdate && clock().frameCount == 2) act();
    }
    void onTriggerEnter(engine::Collider&) override {
        if (from == From::Trigger) act();
    }
    void onCollisionEnter(engine::Collision&) override {
        if (from == From::Collision) act();
    }

  private:
    engine::Routine actNextFrame() {
        co_await engine::WaitNextFrame{};
        act();
    }
};

const engine::TypeRegistration<Actor> actorType("StructuralChangeActor",
                                                [](engine::TypeBuilder<Actor>& t) {
                                                    // The bound event finds the method by this string,
                                                    // which must match the one given to event.add.
                                                    t.method<&Actor::act>("act");
                                                });

using Row = std::tuple<Change, From>;

// Bystanders before and after the actor and its victim: a list changed under an iteration shows as
// a bystander skipped or run twice.
class StructuralChangeTest : public ::testing::TestWithParam<Row> {
  protected:
    // Members are destroyed in reverse order, so the journal outlives the world and the components
    // that write to it.
    Journal journal;
    engine::World world;
    engine::BoundEvent event;

    engine::GameObject& withTally(const std::string& name) {
        engine::GameObject& o = world.scene().createObject(name);
        o.addComponent<Tally>(&journal, name);
        return o;
    }
};

TEST_P(StructuralChangeTest, EveryLiveComponentRunsOncePerPassAndNewOnesStartFirst) {
    // Plain variables, not a structured binding: clang 14 (the sanitizer build) cannot capture one.
    const Change change = std::get<0>(GetParam());
    const From from = std::get<1>(GetParam());
    engine::Scene& scene = world.scene();
    withTally("before");
    engine::GameObject& actorObject = scene.createObject("Actor");
    Actor& actor = actorObject.addComponent<Actor>(&journal);
    actor.from = from;
    engine::GameObject& victim = withTally("victim");
    Tally& victimTally = *victim.getComponent<Tally>();
    withTally("after1");
    withTally("after2");
    engine::GameObject& shelf = scene.createObject("Shelf");
    // An inactive parent: moving the victim under it must stop the victim's hooks.
    shelf.setActive(false);
    // The victim starts out disabled in these rows, or enabling it would change nothing.
    if (change == Change::Enable) victimTally.setEnabled(false);

    if (from == From::Trigger || from == From::Collision) {
        actorObject.addComponent<engine::BoxCollider>().isTrigger = from == From::Trigger;
        engine::GameObject& visitor = scene.createObject("Visitor");
        // Starts far out of reach, and with gravity off it stays there until arm moves it.
        visitor.transform().setPosition({50.f, 0.f, 0.f});
        visitor.addComponent<engine::SphereCollider>().radius = 0.3f;
        engine::Rigidbody& rb = visitor.addComponent<engine::Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = from == From::Trigger;
        // At 0.2 with radius 0.3 the sphere spans x from -0.1 to 0.5 and so covers the origin.
        // update comes after the fixed step of its frame, so the contact is met in a later frame.
        actor.arm = [&visitor] { visitor.transform().setPosition({0.2f, 0.f, 0.f}); };
    }
    if (from == From::BoundEvent) {
        ASSERT_TRUE(event.add(actor, "act"));
        // Raised from the world's input stage, outside the component passes, one frame after the
        // hook rows act.
        world.onInputStage = [this] {
            if (world.clock().frameCount == 3) event.raise();
        };
    }

    // Refs read as empty once their target is gone, so they can be tested after the change. In the
    // destroying rows the plain references above must not be used by then.
    engine::Ref<engine::GameObject> victimRef(&victim);
    engine::Ref<Tally> victimTallyRef(&victimTally);
    // Set before the first frame, since the Start row acts as soon as the actor starts. The
    // captured locals stay valid because the frames run inside this function.
    actor.change = [&] {
        switch (change) {
            case Change::Create:
                scene.createObject("New").addComponent<Tally>(&journal, "new");
                break;
            case Change::Destroy:
                scene.destroy(victim);
                break;
            case Change::DestroyImmediate:
                scene.destroyImmediate(victim);
                break;
            case Change::Enable:
                victimTally.setEnabled(true);
                break;
            case Change::Disable:
                victimTally.setEnabled(false);
                break;
            case Change::Reparent:
                victim.transform().setParent(&shelf.transform());
                break;
            case Change::AddComponent:
                victim.addComponent<Tally>(&journal, "added");
                break;
            case Change::RemoveComponent:
                scene.destroy(victimTally);
                break;
        }
    };

    // Frames of exactly one fixed step each, after frame 0 at time 0.
    world.frame(0.f);
    // Runs one whole frame past the change, and gives up after frame 6. A bound event acts in
    // frame 3, so the loop ends once frame 4 is done.
    for (int i = 0; i < 6 && (actor.actedIn < 0 || world.clock().frameCount < actor.actedIn + 1);
         ++i)
        world.frame(0.02f);
    ASSERT_GE(actor.actedIn, 0) << "the change was never made";
    const long acted = actor.actedIn;
    const long next = acted + 1;
    ASSERT_EQ(world.clock().frameCount, next);

    EXPECT_EQ(journal.ranBeforeStart(), std::vector<std::string>{});
    const std::vector<std::string> hooks = {"fixedUpdate", "update", "lateUpdate"};
    // Frame 0 has no fixed step.
    auto expected = [](long frame, const std::string& hook) {
        return frame == 0 && hook == "fixedUpdate" ? 0 : 1;
    };
    // The victim is left out, because its calls in the frame of the change depend on whether the
    // pass had reached it yet.
    for (const char* who : {"before", "actor", "after1", "after2"})
        for (const std::string& hook : hooks)
            for (long frame : {acted, next})
                EXPECT_EQ(journal.count(who, hook, frame), expected(frame, hook))
                    << who << "." << hook << " in frame " << frame;
    // Goes over the whole journal, victim and newcomers included. The bound is at most one, as a
    // component that comes or goes part way through a frame may miss a pass.
    for (const auto& e : journal.entries)
        for (const std::string& hook : hooks)
            EXPECT_LE(journal.count(e.who, hook, e.frame), 1)
                << e.who << "." << hook << " in frame " << e.frame;

    // What the change leaves behind, one whole frame later.
    switch (change) {
        case Change::Create:
        case Change::AddComponent: {
            const std::string who = change == Change::Create ? "new" : "added";
            // Set up in the frame it was made in, running in the next.
            EXPECT_EQ(journal.firstFrame(who, "awake"), acted);
            EXPECT_EQ(journal.firstFrame(who, "onEnable"), acted);
            // The frame of start is left open, since it depends on how far the frame had got;
            // ranBeforeStart has already checked the order.
            EXPECT_NE(journal.firstFrame(who, "start"), -1);
            for (const std::string& hook : hooks) EXPECT_EQ(journal.count(who, hook, next), 1);
            break;
        }
        case Change::Destroy:
        case Change::DestroyImmediate:
            EXPECT_FALSE(victimRef);
            EXPECT_EQ(scene.find("/victim"), nullptr);
            for (const std::string& hook : hooks) EXPECT_EQ(journal.count("victim", hook, next), 0);
            break;
        case Change::RemoveComponent:
            EXPECT_FALSE(victimTallyRef);
            EXPECT_TRUE(victimRef);
            for (const std::string& hook : hooks) EXPECT_EQ(journal.count("victim", hook, next), 0);
            break;
        case Change::Enable:
            for (const std::string& hook : hooks) EXPECT_EQ(journal.count("victim", hook, next), 1);
            break;
        case Change::Disable:
        case Change::Reparent:
            // Neither row destroys the component, so the plain reference may still be used.
            // Disable switches off its own flag, Reparent puts it under the inactive shelf.
            EXPECT_FALSE(victimTally.isActiveAndEnabled());
            for (const std::string& hook : hooks) EXPECT_EQ(journal.count("victim", hook, next), 0);
            break;
    }
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    // Indexed by enum value, so both tables must keep the order of Change and From. Create with
    // Start gives CreateFromStart.
    static const char* changes[] = {"Create",  "Destroy",  "DestroyImmediate", "Enable",
                                    "Disable", "Reparent", "AddComponent",     "RemoveComponent"};
    static const char* froms[] = {"Start",     "FixedUpdate", "Update", "LateUpdate", "Trigger",
                                  "Collision", "Routine",     "Tween",  "BoundEvent"};
    return std::string(changes[static_cast<int>(std::get<0>(info.param))]) + "From" +
           froms[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    ChangesByCallback, StructuralChangeTest,
    ::testing::Combine(::testing::Values(Change::Create, Change::Destroy, Change::DestroyImmediate,
                                         Change::Enable, Change::Disable, Change::Reparent,
                                         Change::AddComponent, Change::RemoveComponent),
                       ::testing::Values(From::Start, From::FixedUpdate, From::Update,
                                         From::LateUpdate, From::Trigger, From::Collision,
                                         From::Routine, From::Tween, From::BoundEvent)),
    rowName);

// A destroy that takes effect while the pass still walks its list: the bystander after it must
// not run twice, nor the one after the victim be skipped.
TEST(StructuralChangeTest, ImmediateDestroyInsideAPassWaitsForThePassToEnd) {
    Journal journal;
    engine::World world;
    engine::Scene& scene = world.scene();
    Actor& actor = scene.createObject("Actor").addComponent<Actor>(&journal);
    engine::GameObject& victim = scene.createObject("Victim");
    // Made after the actor, so the update pass has yet to reach the victim when the actor acts.
    victim.addComponent<Tally>(&journal, "victim");
    engine::Ref<engine::GameObject> victimRef(&victim);
    bool stillThere = false;
    actor.change = [&] {
        scene.destroyImmediate(victim);
        // Read right after the call, while the update pass is still running.
        stillThere = static_cast<bool>(victimRef);
    };
    world.frame(0.f);
    world.frame(0.02f);
    world.frame(0.02f);  // frame 2: the actor acts in update
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(victimRef);  // gone as soon as the update pass ended
    // The victim still gets this update, coming after the actor in the same pass, but is gone
    // before lateUpdate.
    EXPECT_EQ(journal.count("victim", "update", 2), 1);
    EXPECT_EQ(journal.count("victim", "lateUpdate", 2), 0);
}

}  // namespace
}  // namespace structural_change_test
