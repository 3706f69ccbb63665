#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "physics_fixture.h"

namespace {

using namespace physics_test;
using engine::BoxCollider;
using engine::SphereCollider;
using Calls = std::vector<std::string>;

// How the visitor is moved through the trigger.
enum class Mover { Transform, KinematicTransform, KinematicMovePosition, TriggerOnVisitor };

class WalkThroughTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

// A visitor steps along x from outside, through a static box trigger, and out again: one enter,
// stays while inside, one exit, whatever moves it.
TEST_P(WalkThroughTest, EntersOnceStaysInsideExitsOnce) {
    const Mover mover = GetParam();
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, mover != Mover::TriggerOnVisitor).size = glm::vec3(2.f);
    Recorder& areaLog = recorder(area);

    engine::GameObject& visitor = object("Visitor", glm::vec3(-3.f, 0.f, 0.f));
    collider<SphereCollider>(visitor, mover == Mover::TriggerOnVisitor).radius = 0.25f;
    engine::Rigidbody* rb =
        mover == Mover::KinematicTransform || mover == Mover::KinematicMovePosition
            ? &body(visitor, true)
            : nullptr;
    Recorder& visitorLog = recorder(visitor);

    std::vector<int> insideSteps;
    for (int i = 0; i <= 12; ++i) {
        const glm::vec3 p(-3.f + 0.5f * static_cast<float>(i), 0.f, 0.f);
        if (mover == Mover::KinematicMovePosition)
            rb->movePosition(p);
        else
            visitor.transform().setPosition(p);
        const std::size_t before = areaLog.calls.size();
        steps(1);
        for (std::size_t k = before; k < areaLog.calls.size(); ++k)
            if (areaLog.calls[k] == "enter Visitor" || areaLog.calls[k] == "stay Visitor")
                insideSteps.push_back(i);
    }
    // Sphere surface first meets the box (half size 1) at x = -1.25 and leaves at x = 1.25.
    EXPECT_EQ(insideSteps, (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(areaLog.take(), (Calls{"enter Visitor", "stay Visitor", "exit Visitor"}));
    EXPECT_EQ(visitorLog.take(), (Calls{"enter Area", "stay Area", "exit Area"}));
    steps(3);
    EXPECT_TRUE(areaLog.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Movers, WalkThroughTest,
                         ::testing::Values(Mover::Transform, Mover::KinematicTransform,
                                           Mover::KinematicMovePosition, Mover::TriggerOnVisitor));

TEST_F(PhysicsTest, StayIsCalledEveryStepWhileInside) {
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true).size = glm::vec3(4.f);
    Recorder& log = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    collider<SphereCollider>(visitor);
    steps(5);
    EXPECT_EQ(log.count("enter Visitor"), 1);
    EXPECT_EQ(log.count("stay Visitor"), 4);
}

// A trigger on a child of a body reports to the child's components and to the body's object;
// the other side hears of the child's collider.
TEST_F(PhysicsTest, ChildTriggerReportsToItsObjectAndToTheBodyObject) {
    engine::GameObject& player = object("Player", glm::vec3(-3.f, 0.f, 0.f));
    body(player, true);
    Recorder& playerLog = recorder(player);
    engine::GameObject& sensor = object("Sensor", glm::vec3(-3.f, 0.f, 0.f), &player.transform());
    collider<SphereCollider>(sensor, true);
    Recorder& sensorLog = recorder(sensor);

    engine::GameObject& wall = object("Wall");
    collider<BoxCollider>(wall);
    Recorder& wallLog = recorder(wall);

    steps(1);
    player.transform().setPosition(glm::vec3(0.f));
    steps(1);
    EXPECT_EQ(playerLog.take(), (Calls{"enter Wall"}));
    EXPECT_EQ(sensorLog.take(), (Calls{"enter Wall"}));
    EXPECT_EQ(wallLog.take(), (Calls{"enter Sensor"}));
}

TEST_F(PhysicsTest, SolidChildColliderOfADynamicBodyReportsToTheBodyObject) {
    engine::GameObject& crate = object("Crate", glm::vec3(0.f, 3.f, 0.f));
    body(crate);
    Recorder& crateLog = recorder(crate);
    engine::GameObject& shell = object("Shell", glm::vec3(0.f, 3.f, 0.f), &crate.transform());
    collider<BoxCollider>(shell);
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true).size = glm::vec3(3.f, 1.f, 3.f);
    Recorder& areaLog = recorder(area);
    steps(60);
    EXPECT_EQ(crateLog.take(), (Calls{"enter Area", "stay Area", "exit Area"}));
    EXPECT_EQ(areaLog.take(), (Calls{"enter Shell", "stay Shell", "exit Shell"}));
}

// What ends an overlap without moving: the survivor gets one exit, the side that left gets none.
// Destruction waits for the end of the frame, so the step of that frame still sees a stay.
enum class Leave { DestroyObject, DeactivateObject, DisableCollider, DestroyCollider };
struct LeaveCase {
    Leave how;
    std::vector<std::string> areaHears;
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, TheOtherSideGetsOneExit) {
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true).size = glm::vec3(2.f);
    Recorder& areaLog = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    BoxCollider& box = collider<BoxCollider>(visitor);
    Recorder& visitorLog = recorder(visitor);
    steps(2);
    ASSERT_EQ(areaLog.take(), (Calls{"enter Visitor", "stay Visitor"}));
    visitorLog.take();

    switch (GetParam().how) {
        case Leave::DestroyObject:
            world.scene().destroy(visitor);
            break;
        case Leave::DeactivateObject:
            visitor.setActive(false);
            break;
        case Leave::DisableCollider:
            box.setEnabled(false);
            break;
        case Leave::DestroyCollider:
            world.scene().destroy(box);
            break;
    }
    steps(3);
    EXPECT_EQ(areaLog.take(), GetParam().areaHears);
    if (GetParam().how != Leave::DestroyObject) {
        EXPECT_EQ(visitorLog.count("exit Area"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(LeaveCase{Leave::DestroyObject, {"stay Visitor", "exit Visitor"}},
                      LeaveCase{Leave::DeactivateObject, {"exit Visitor"}},
                      LeaveCase{Leave::DisableCollider, {"exit Visitor"}},
                      LeaveCase{Leave::DestroyCollider, {"stay Visitor", "exit Visitor"}}));

TEST_F(PhysicsTest, ReEnabledColliderEntersAgain) {
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true);
    Recorder& log = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    BoxCollider& box = collider<BoxCollider>(visitor);
    steps(1);
    box.setEnabled(false);
    steps(1);
    box.setEnabled(true);
    steps(1);
    EXPECT_EQ(log.take(), (Calls{"enter Visitor", "exit Visitor", "enter Visitor"}));
}

// Disabling the other side from inside an enter call still leaves the books straight: the
// caller hears its exit at once and nothing more afterwards.
TEST_F(PhysicsTest, DisablingFromInsideAnEnterCall) {
    struct Disabler : engine::Component {
        void onTriggerEnter(engine::Collider& other) override { other.setEnabled(false); }
    };
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true);
    area.addComponent<Disabler>();
    Recorder& log = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    collider<BoxCollider>(visitor);
    steps(3);
    EXPECT_EQ(log.take(), (Calls{"exit Visitor", "enter Visitor"}));
}

// Stays that nobody has a hook for are not sent; a hook that a call earlier in the same step
// gives an object hears that step's stay, as it would have had it been there from the start.
TEST_F(PhysicsTest, AStayHookGainedInAnEarlierCallHearsThatStepsStay) {
    struct Giver : engine::Component {
        engine::GameObject* to = nullptr;
        Recorder* given = nullptr;
        void onTriggerStay(engine::Collider&) override {
            if (!given) given = &to->addComponent<Recorder>();
        }
    };
    // The first pair's colliders come first, so its calls go out first.
    engine::GameObject& first = object("First");
    collider<BoxCollider>(first, true);
    Giver& giver = first.addComponent<Giver>();
    collider<SphereCollider>(object("Visitor"));
    engine::GameObject& second = object("Second", glm::vec3(20.f, 0.f, 0.f));
    collider<BoxCollider>(second, true);
    giver.to = &object("Other", glm::vec3(20.f, 0.f, 0.f));
    collider<SphereCollider>(*giver.to);
    steps(1);
    ASSERT_EQ(giver.given, nullptr);
    steps(1);
    ASSERT_NE(giver.given, nullptr);
    EXPECT_EQ(giver.given->take(), (Calls{"stay Second"}));
    steps(1);
    EXPECT_EQ(giver.given->take(), (Calls{"stay Second"}));
}

TEST_F(PhysicsTest, ATriggerMadeSolidAtRunTimeStopsReporting) {
    engine::GameObject& area = object("Area");
    BoxCollider& box = collider<BoxCollider>(area, true);
    Recorder& log = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    collider<BoxCollider>(visitor);
    steps(1);
    box.isTrigger = false;  // two static solids never meet
    steps(2);
    EXPECT_EQ(log.take(), (Calls{"enter Visitor", "exit Visitor"}));
}

TEST_F(PhysicsTest, AFaultInACallbackIsContainedAndTheOtherSideIsStillCalled) {
    struct Thrower : engine::Component {
        void onTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
    };
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true);
    area.addComponent<Thrower>();
    Recorder& areaLog = recorder(area);
    engine::GameObject& visitor = object("Visitor");
    collider<BoxCollider>(visitor);
    Recorder& visitorLog = recorder(visitor);
    steps(1);
    EXPECT_EQ(areaLog.take(), (Calls{"enter Visitor"}));
    EXPECT_EQ(visitorLog.take(), (Calls{"enter Area"}));
}

TEST_F(PhysicsTest, SceneReplacementSendsNoExits) {
    struct Sink : engine::Component {
        int* exits;
        explicit Sink(int* e) : exits(e) {}
        void onTriggerExit(engine::Collider&) override { ++*exits; }
    };
    int exits = 0;
    engine::GameObject& area = object("Area");
    collider<BoxCollider>(area, true);
    area.addComponent<Sink>(&exits);
    engine::GameObject& visitor = object("Visitor");
    collider<BoxCollider>(visitor);
    visitor.addComponent<Sink>(&exits);
    steps(1);
    world.setScene(std::make_unique<engine::Scene>("Next"));
    steps(1);
    EXPECT_EQ(exits, 0);
}

}  // namespace

// Remembers which colliders it meets, not just their objects.
class ColliderLog : public engine::Component {
  public:
    std::vector<const engine::Collider*> entered, exited;
    void onTriggerEnter(engine::Collider& c) override { entered.push_back(&c); }
    void onTriggerExit(engine::Collider& c) override { exited.push_back(&c); }
};

// Many triggers on one object share one broadphase entry; each must still report for itself,
// follow its object, leave on its own and answer queries as itself.
TEST(TriggerGroupTest, TriggersOnOneObjectReportEachForItself) {
    for (const bool onBody : {false, true}) {
        SCOPED_TRACE(onBody ? "on a kinematic body" : "on scenery");
        PhysicsRig rig;
        engine::GameObject& rack = rig.object("Rack");
        if (onBody) rig.body(rack, true);
        std::vector<SphereCollider*> spheres;
        for (int i = 0; i < 5; ++i) {
            SphereCollider& s = rig.collider<SphereCollider>(rack, true);
            s.center = glm::vec3(2.f * static_cast<float>(i), 0.f, 0.f);
            s.radius = 0.5f;
            spheres.push_back(&s);
        }
        engine::GameObject& visitor = rig.object("Visitor", glm::vec3(4.f, 0.f, 0.f));
        rig.collider<SphereCollider>(visitor).radius = 0.1f;
        ColliderLog& log = visitor.addComponent<ColliderLog>();

        rig.steps(1);
        EXPECT_EQ(log.entered, (std::vector<const engine::Collider*>{spheres[2]}));

        rack.transform().setPosition(glm::vec3(2.f, 0.f, 0.f));  // sphere 1 now holds the visitor
        rig.steps(1);
        EXPECT_EQ(log.exited, (std::vector<const engine::Collider*>{spheres[2]}));
        EXPECT_EQ(log.entered.back(), spheres[1]);

        spheres[1]->setEnabled(false);
        EXPECT_EQ(log.exited.back(), spheres[1]);
        rig.steps(1);
        EXPECT_EQ(log.entered.size(), 2u);

        // The members left behind still answer as themselves.
        for (int i : {0, 2, 3, 4}) {
            const glm::vec3 centre(2.f + 2.f * static_cast<float>(i), 0.f, 0.f);
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::of(rig.world).raycast(centre + glm::vec3(0.f, 5.f, 0.f),
                                                               glm::vec3(0.f, -1.f, 0.f), 10.f,
                                                               engine::LayerMask::all(), &hit));
            EXPECT_EQ(hit.collider, spheres[static_cast<std::size_t>(i)]) << "ray at sphere " << i;
            EXPECT_EQ(engine::Physics::of(rig.world).overlapSphere(centre, 0.05f),
                      (std::vector<engine::Collider*>{spheres[static_cast<std::size_t>(i)]}))
                << "overlap at sphere " << i;
        }
    }
}

// A sphere near a turned box or capsule trigger: it is inside when its surface reaches the
// shape, near an edge, a corner or a cap too. Whichever of the two Bullet sees first.
TEST(TriggerShapeTest, ASphereMeetsATurnedShapeWhereItsSurfaceReachesIt) {
    enum class Shape { Box, Capsule };
    struct Case {
        Shape shape;
        const char* where;
        glm::vec3 local;  // the sphere's centre in the shape's frame
        bool inside;
    };
    // The box's half extents are 1, 0.5, 2; the capsule lies along z, radius 0.5, 3 long.
    const Case cases[] = {
        {Shape::Box, "at the centre", {0.f, 0.f, 0.f}, true},
        {Shape::Box, "just within the x face", {1.2f, 0.f, 0.f}, true},
        {Shape::Box, "just beyond the x face", {1.3f, 0.f, 0.f}, false},
        {Shape::Box, "just within the lower y face", {0.f, -0.7f, 0.f}, true},
        {Shape::Box, "just beyond the lower y face", {0.f, -0.8f, 0.f}, false},
        {Shape::Box, "just within the z face", {0.f, 0.f, -2.2f}, true},
        {Shape::Box, "just beyond the z face", {0.f, 0.f, -2.3f}, false},
        {Shape::Box, "near an edge", {1.15f, 0.65f, 0.f}, true},
        {Shape::Box, "off an edge", {1.2f, 0.7f, 0.f}, false},
        {Shape::Box, "near a corner", {-1.12f, 0.62f, 2.12f}, true},
        {Shape::Box, "off a corner", {-1.17f, 0.67f, 2.17f}, false},
        {Shape::Capsule, "just within the side", {0.7f, 0.f, 0.f}, true},
        {Shape::Capsule, "just beyond the side", {0.f, -0.8f, 0.5f}, false},
        {Shape::Capsule, "just within a cap", {0.f, 0.f, -1.7f}, true},
        {Shape::Capsule, "just beyond a cap", {0.f, 0.f, 1.8f}, false},
        {Shape::Capsule, "near a cap's rim", {0.5f, 0.f, 1.45f}, true},
        {Shape::Capsule, "off a cap's rim, where a cylinder would be", {0.6f, 0.f, 1.5f}, false},
    };
    const glm::vec3 shapeAt(5.f, 1.f, -2.f);
    const glm::quat turn = engine::quatFromEulerDegrees(glm::vec3(20.f, 30.f, 0.f));
    for (const Case& c : cases)
        for (const bool sphereFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.where) + (sphereFirst ? ", sphere made first" : ""));
            PhysicsRig rig;
            auto makeSphere = [&] {
                engine::GameObject& ball = rig.object("Ball", shapeAt + turn * c.local);
                rig.collider<SphereCollider>(ball).radius = 0.25f;
            };
            if (sphereFirst) makeSphere();
            engine::GameObject& area = rig.object("Area", shapeAt);
            area.transform().setRotation(turn);
            if (c.shape == Shape::Box) {
                rig.collider<BoxCollider>(area, true).size = glm::vec3(2.f, 1.f, 4.f);
            } else {
                auto& capsule = rig.collider<engine::CapsuleCollider>(area, true);
                capsule.radius = 0.5f;
                capsule.height = 3.f;
                capsule.direction = 2;
            }
            Recorder& log = rig.recorder(area);
            if (!sphereFirst) makeSphere();
            rig.steps(1);
            EXPECT_EQ(log.take(), c.inside ? Calls{"enter Ball"} : Calls{});
        }
}

// A trigger area lying in the ground, neither with a body: nothing moves them but game code, and
// whatever it changes on either side is noticed at the next step, then holds.
TEST_F(PhysicsTest, ATriggerInStillSceneryNoticesEveryChangeToEitherSide) {
    engine::GameObject& ground = object("Ground", glm::vec3(0.f, -0.5f, 0.f));
    BoxCollider& groundBox = collider<BoxCollider>(ground);
    groundBox.size = glm::vec3(10.f, 1.f, 10.f);
    ground.layer = 4;
    engine::GameObject& area = object("Area", glm::vec3(0.f, 0.5f, 0.f));
    BoxCollider& areaBox = collider<BoxCollider>(area, true);
    areaBox.size = glm::vec3(2.f);  // reaches half a unit into the ground
    area.layer = 5;
    Recorder& log = recorder(area);

    struct Change {
        const char* what;
        std::function<void()> make;
        Calls first;  // the calls of the step after the change
        bool inside;  // then every step: a stay, or nothing
    };
    const Change changes[] = {
        {"nothing yet", [] {}, {"enter Ground"}, true},
        {"the ground moved away",
         [&] {
             ground.transform().setPosition({0.f, -5.f, 0.f});
         },
         {"exit Ground"},
         false},
        {"the ground moved back",
         [&] {
             ground.transform().setPosition({0.f, -0.5f, 0.f});
         },
         {"enter Ground"},
         true},
        {"the area lifted",
         [&] {
             area.transform().setPosition({0.f, 3.f, 0.f});
         },
         {"exit Ground"},
         false},
        {"the area lowered",
         [&] {
             area.transform().setPosition({0.f, 0.5f, 0.f});
         },
         {"enter Ground"},
         true},
        {"the area shrunk", [&] { areaBox.size = glm::vec3(0.5f); }, {"exit Ground"}, false},
        {"the area grown again", [&] { areaBox.size = glm::vec3(2.f); }, {"enter Ground"}, true},
        {"the area's centre raised",
         [&] {
             areaBox.center = {0.f, 2.f, 0.f};
         },
         {"exit Ground"},
         false},
        {"the area's centre back",
         [&] { areaBox.center = glm::vec3(0.f); },
         {"enter Ground"},
         true},
        {"the area scaled down",
         [&] { area.transform().setLocalScale(glm::vec3(0.2f)); },
         {"exit Ground"},
         false},
        {"the area scaled back",
         [&] { area.transform().setLocalScale(glm::vec3(1.f)); },
         {"enter Ground"},
         true},
        {"the ground turned on edge",
         [&] {
             ground.transform().setRotation(engine::quatFromEulerDegrees({0.f, 0.f, 90.f}));
         },
         {"stay Ground"},
         true},
        {"the ground laid flat",
         [&] { ground.transform().setRotation(glm::quat(1, 0, 0, 0)); },
         {"stay Ground"},
         true},
        {"the two layers made to ignore each other",
         [&] { engine::Physics::of(world).ignoreLayerCollision(4, 5); },
         {"exit Ground"},
         false},
        {"the two layers meeting again",
         [&] { engine::Physics::of(world).ignoreLayerCollision(4, 5, false); },
         {"enter Ground"},
         true},
        {"another trigger joining the area",
         [&] {
             collider<engine::SphereCollider>(area, true).center = {0.f, 5.f, 0.f};
         },
         {"stay Ground"},
         true},
        {"the ground's collider switched off",
         [&] { groundBox.setEnabled(false); },
         {"exit Ground"},
         false},
        {"the ground's collider switched on",
         [&] { groundBox.setEnabled(true); },
         {"enter Ground"},
         true},
        // The exit goes to the ground only: the side that left hears nothing.
        {"the area's box switched off, its sphere left",
         [&] { areaBox.setEnabled(false); },
         {},
         false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        steps(1);
        EXPECT_EQ(log.take(), c.first);
        steps(3);
        EXPECT_EQ(log.take(), c.inside ? Calls{"stay Ground"} : Calls{});
    }
}

// Balls with a sensing sphere fall onto a floor, pile up, roll and go to sleep among trigger
// spheres of scenery and a kinematic body that comes and goes, while game code moves, pushes,
// resizes and switches things. Every step, what each trigger reports inside it is what plain
// geometry says overlapped it as the step began: at rest or in motion, a pair is never left
// with an answer from before something on either side changed.
TEST(TriggerFieldTest, WhatATriggerReportsIsWhatOverlapsItEveryStep) {
    PhysicsRig rig;
    constexpr int kFloorLayer = 8, kSenseLayer = 9;
    engine::Physics::of(rig.world).ignoreLayerCollision(kFloorLayer, kSenseLayer);
    engine::GameObject& floor = rig.object("Floor", {0.f, -0.5f, 0.f});
    floor.layer = kFloorLayer;
    rig.collider<BoxCollider>(floor).size = glm::vec3(40.f, 1.f, 40.f);

    struct Sphere {
        engine::GameObject* object;
        SphereCollider* collider;
        const engine::Rigidbody* body;  // the body it moves with, if any
        Recorder* log;                  // triggers only
    };
    std::vector<Sphere> spheres;
    auto sphere = [&](engine::GameObject& o, float radius, bool trigger,
                      const engine::Rigidbody* body) {
        SphereCollider& c = rig.collider<SphereCollider>(o, trigger);
        c.radius = radius;
        if (trigger) o.layer = kSenseLayer;
        spheres.push_back({&o, &c, body, trigger ? &rig.recorder(o) : nullptr});
        return &c;
    };
    std::vector<engine::Rigidbody*> balls;
    std::vector<SphereCollider*> senses;
    const glm::vec3 drops[] = {{-1.5f, 1.f, 0.f},  {-1.2f, 3.f, 0.2f}, {0.f, 1.f, 0.f},
                               {0.3f, 4.f, -0.2f}, {1.5f, 1.f, 0.5f},  {1.4f, 6.f, 0.3f}};
    for (std::size_t i = 0; i < std::size(drops); ++i) {
        engine::GameObject& ball = rig.object("Ball" + std::to_string(i), drops[i]);
        engine::Rigidbody& rb = rig.body(ball);
        rb.drag = rb.angularDrag = 2.f;  // balls would roll for ever otherwise
        balls.push_back(&rb);
        sphere(ball, 0.5f, false, &rb);
        engine::GameObject& sense =
            rig.object("Sense" + std::to_string(i), drops[i], &ball.transform());
        senses.push_back(sphere(sense, 0.9f, true, &rb));
    }
    engine::GameObject& areaA = rig.object("AreaA", {2.5f, 0.5f, 0.f});
    sphere(areaA, 1.2f, true, nullptr);
    engine::GameObject& areaB = rig.object("AreaB", {-2.5f, 0.5f, 1.f});
    sphere(areaB, 1.f, true, nullptr);
    engine::GameObject& rover = rig.object("Rover", {0.f, 0.5f, 4.f});
    engine::Rigidbody& roverBody = rig.body(rover, true);
    sphere(rover, 0.4f, false, &roverBody);
    sphere(rig.object("RoverSense", {0.f, 0.5f, 4.f}, &rover.transform()), 0.8f, true, &roverBody);
    engine::GameObject& antenna = rig.object("Antenna", {-0.7f, 0.5f, 4.f}, &rover.transform());
    sphere(antenna, 0.3f, false, &roverBody);
    // A second solid shape on one ball, and a static post, both moved by game code later.
    engine::GameObject& bump =
        rig.object("Bump", drops[2] + glm::vec3(0.6f, 0.f, 0.f), &balls[2]->transform());
    sphere(bump, 0.3f, false, balls[2]);
    engine::GameObject& post = rig.object("Post", {0.f, 0.5f, -6.f});
    sphere(post, 0.5f, false, nullptr);

    // What game code does, by step; the rover drives round the pile in two spells.
    const std::vector<std::pair<int, std::function<void()>>> acts = {
        {200,
         [&] {
             balls[0]->transform().setPosition({2.5f, 0.5f, 0.f});
         }},
        {250,
         [&] {
             balls[1]->velocity = {3.f, 0.f, 0.f};
         }},
        {300,
         [&] {
             senses[2]->transform().setLocalPosition({0.f, 1.f, 0.f});
         }},
        {310,
         [&] {
             bump.transform().setLocalPosition({0.f, 0.8f, 0.f});
         }},
        {330, [&] { senses[3]->radius = 1.4f; }},
        {360,
         [&] {
             areaB.transform().setPosition({0.f, 0.5f, -1.5f});
         }},
        {380, [&] { senses[4]->setEnabled(false); }},
        {390, [&] { senses[4]->setEnabled(true); }},
        {420,
         [&] {
             balls[5]->transform().setPosition({0.f, 0.5f, 8.f});
         }},
        {430,
         [&] {
             balls[5]->transform().setPosition({0.5f, 0.5f, 0.5f});
         }},
        {470,
         [&] {
             post.transform().setPosition({2.5f, 0.5f, 0.4f});
         }},
        // Each out of a trigger it touched, while their boxes still meet.
        {540,
         [&] {
             post.transform().setPosition({3.7f, 0.5f, 1.3f});
         }},
        {560,
         [&] {
             rover.transform().setPosition({4.6f, 0.5f, 0.f});
         }},
        {600,
         [&] {
             antenna.transform().setLocalPosition({-0.7f, 0.f, 0.9f});
         }},
    };
    auto roverAt = [](int step) -> std::optional<glm::vec3> {
        const bool driving = (step >= 50 && step < 150) || (step >= 450 && step < 520);
        if (!driving) return std::nullopt;
        const float a = 0.05f * static_cast<float>(step);
        return glm::vec3(3.f * std::cos(a), 0.5f, 3.f * std::sin(a));
    };

    rig.steps(0);
    int overlapsSeen = 0, sleepingSeen = 0;
    for (int step = 0; step < 900; ++step) {
        for (const auto& [when, act] : acts)
            if (when == step) act();
        if (const auto target = roverAt(step)) roverBody.movePosition(*target);
        // Where everything is as the step begins: the rover where it is being moved to.
        std::vector<glm::vec3> centre;
        for (const Sphere& s : spheres)
            centre.push_back(s.body == &roverBody && roverAt(step)
                                 ? *roverAt(step) + (s.object->transform().position() -
                                                     rover.transform().position())
                                 : s.object->transform().position());
        rig.steps(1);
        for (const engine::Rigidbody* b : balls) sleepingSeen += b->isSleeping() ? 1 : 0;
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            if (!spheres[i].log) continue;
            std::set<std::string> reported;
            for (const std::string& call : spheres[i].log->take())
                if (call.rfind("enter ", 0) == 0 || call.rfind("stay ", 0) == 0)
                    reported.insert(call.substr(call.find(' ') + 1));
            for (std::size_t j = 0; j < spheres.size(); ++j) {
                const Sphere& a = spheres[i];
                const Sphere& b = spheres[j];
                if (i == j || (a.body && a.body == b.body) || !a.collider->isActiveAndEnabled() ||
                    !b.collider->isActiveAndEnabled())
                    continue;
                const float gap =
                    glm::distance(centre[i], centre[j]) - (a.collider->radius + b.collider->radius);
                if (std::abs(gap) < 1e-3f) continue;  // too close to call
                SCOPED_TRACE("step " + std::to_string(step) + ": " + a.object->name + " and " +
                             b.object->name);
                EXPECT_EQ(reported.count(b.object->name), gap < 0.f ? 1u : 0u);
                overlapsSeen += gap < 0.f ? 1 : 0;
            }
        }
    }
    // The field did what it is for: overlaps held while bodies slept.
    EXPECT_GT(overlapsSeen, 1000);
    EXPECT_GT(sleepingSeen, 1000) << overlapsSeen;
}

// Contact calls are a pass of the scene even when a step is taken outside a frame: an object one
// call destroys at once goes when the calls are over, so it still hears its own call, as it
// would in a frame.
TEST(ContactPassTest, AnObjectDestroyedAtOnceInACallGoesWhenTheCallsAreOver) {
    struct Destroyer : engine::Component {
        std::vector<std::string>* calls = nullptr;
        void onTriggerEnter(engine::Collider& other) override {
            calls->push_back(gameObject().name + " meets " + other.gameObject().name);
            if (gameObject().name == "A") gameObject().scene().destroyImmediate(other.gameObject());
        }
    };
    PhysicsRig rig;
    std::vector<std::string> calls;
    engine::GameObject* objects[2];
    for (int i = 0; i < 2; ++i) {
        objects[i] = &rig.object(i == 0 ? "A" : "B", {0.2f * static_cast<float>(i), 0.f, 0.f});
        rig.collider<SphereCollider>(*objects[i], true);
        objects[i]->addComponent<Destroyer>().calls = &calls;
    }
    engine::Ref<engine::GameObject> b(objects[1]);
    rig.steps(0);
    rig.world.module<engine::PhysicsWorld>()->physicsStep(0.02f);
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"A meets B", "B meets A"}));
    EXPECT_FALSE(b);
}
