/*
 * Builds small scenes out of colliders and rigid bodies, advances them in fixed steps of 0.02 s
 * and compares transforms, velocities and recorded contact calls with values worked out by hand.
 * Changes to velocities, transforms and layers show in the results only after further steps, so
 * the order of writing, stepping and reading is part of each check. Recorders turn contact calls
 * into strings such as "hit Floor" and also keep the last contact's details. Parameterised suites
 * pair a small case struct with a fixture derived from the shared one, and the table given at
 * instantiation holds both the inputs and the expected results.
 */
#include <cmath>
#include <optional>

#include "engine/render/mesh_renderer.h"
#include "physics_fixture.h"

namespace {

using namespace physics_test;
using engine::BoxCollider;
using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::SphereCollider;

// A static floor whose top face is at y = 0.
engine::GameObject& floorAt(PhysicsTest& t, engine::GameObject& o) {
    (void)t;
    // The box is 1 high and centred on its object, so the object sits half a unit below zero. Rest
    // heights in the tests count on this: a ball of radius 0.5 settles with its centre at y = 0.5.
    o.transform().setPosition(glm::vec3(0.f, -0.5f, 0.f));
    o.addComponent<BoxCollider>().size = glm::vec3(20.f, 1.f, 20.f);
    return o;
}

TEST_F(PhysicsTest, ABallFallsUnderGravityAndComesToRestOnAStaticBox) {
    floorAt(*this, object("Floor"));
    Recorder& floorLog = recorder(*world.scene().find("/Floor"));
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 5.f, 0.f));
    collider<SphereCollider>(ball);
    engine::Rigidbody& rb = body(ball);
    Recorder& ballLog = recorder(ball);

    // Ten steps are 0.2 s, so the speed reaches 1.962 and the drop is about 0.2 units. The
    // position check asks for only 0.15, which leaves room for how the integrator splits a step.
    steps(10);
    // Free fall: the velocity grows by g every second.
    EXPECT_NEAR(rb.velocity.y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(ball.transform().position().y, 5.f - 0.15f);

    // The 4.5 units down to the floor take a little under a second, so a total of 150 steps (3 s)
    // leaves about two seconds to settle.
    steps(140);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity), 0.f, 0.05f);
    // A single entry on each side shows that the touch is reported once and does not break and
    // start again while the ball settles or rests.
    EXPECT_EQ(ballLog.take(), (std::vector<std::string>{"hit Floor"}));
    EXPECT_EQ(floorLog.take(), (std::vector<std::string>{"hit Ball"}));
    ASSERT_FALSE(ballLog.lastContacts.empty());
    // Seen from the ball, the floor pushes up; the floor is told the ball's body.
    EXPECT_NEAR(ballLog.lastContacts[0].normal.y, 1.f, 1e-3f);
    // Falling 0.2 units a step, the ball is partly into the floor when the touch is found.
    EXPECT_NEAR(ballLog.lastContacts[0].point.y, 0.f, 0.15f);
    EXPECT_NEAR(floorLog.lastContacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_EQ(floorLog.lastBody, &rb);
    // The floor has only a collider and no rigid body, so the ball is given a null body for it.
    EXPECT_EQ(ballLog.lastBody, nullptr);
    // The ball hit at about 9.9 units a second: the floor comes up at it, it goes down at the
    // floor.
    EXPECT_GT(ballLog.lastRelativeVelocity.y, 8.f);
    EXPECT_LT(floorLog.lastRelativeVelocity.y, -8.f);
}

// A ball pressed into a turned box at a face, an edge, a corner, and with its centre inside: the
// contact points from the box towards the ball, halfway between the two surfaces, as deep as
// they overlap; whichever of the two joined the world first. A box's edges and corners are
// rounded by its collision margin.
TEST(SphereBoxContactTest, TheContactFollowsTheNearestPartOfTheBox) {
    constexpr float kMargin = 0.04f;
    // The flat core of the box ends at 0.96 and the margin rounds it off from there. For the edge
    // case the ball's centre is 0.24 past the core on two axes, a distance of 0.339; less 0.04 and
    // the radius 0.5 that gives a separation of about -0.2.
    constexpr float kCore = 1.f - kMargin;  // the box's half extents are 1
    struct Case {
        const char* where;
        glm::vec3 centre;  // the ball's, in the box's frame
        glm::vec3 normal;
        // Negative when the shapes overlap. With the centre inside at z = -0.6 the nearest face is
        // 0.4 away, and the ball has to travel that plus its radius 0.5 to get out, hence -0.9.
        float separation;
    };
    const Case cases[] = {
        {"face", {0.f, 1.3f, 0.f}, {0.f, 1.f, 0.f}, -0.2f},
        {"edge",
         {1.2f, 1.2f, 0.f},
         glm::normalize(glm::vec3(1.f, 1.f, 0.f)),
         std::sqrt(2.f) * (1.2f - kCore) - kMargin - 0.5f},
        {"corner",
         {-1.2f, 1.2f, 1.2f},
         glm::normalize(glm::vec3(-1.f, 1.f, 1.f)),
         std::sqrt(3.f) * (1.2f - kCore) - kMargin - 0.5f},
        {"centre inside", {0.3f, 0.f, -0.6f}, {0.f, 0.f, -1.f}, -0.9f},
    };
    // With the box both moved and turned, a contact reported in the box's frame instead of the
    // world's would not match.
    const glm::vec3 boxAt(1.f, 2.f, -1.f);
    const glm::quat boxTurn = engine::quatFromEulerDegrees({20.f, 35.f, 10.f});
    for (const Case& c : cases)
        for (const bool ballFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.where) + (ballFirst ? ", ball first" : ", box first"));
            // A new rig for each combination keeps the joining order down to which object is made
            // first below.
            PhysicsRig rig;
            engine::GameObject* ball = nullptr;
            // Runs either before or after the box is made. The recorder further down dereferences
            // the pointer set here, so exactly one of the two calls must happen before it.
            auto makeBall = [&] {
                ball = &rig.object("Ball", boxAt + boxTurn * c.centre);
                rig.collider<SphereCollider>(*ball).radius = 0.5f;
                rig.body(*ball, false, false);
            };
            if (ballFirst) makeBall();
            engine::GameObject& box = rig.object("Box", boxAt);
            box.transform().setRotation(boxTurn);
            rig.collider<BoxCollider>(box).size = glm::vec3(2.f);
            if (!ballFirst) makeBall();
            Recorder& log = rig.recorder(*ball);
            // One step only: the expected depth is that of the starting pose, and further steps
            // would push the ball out and change it.
            rig.steps(1);
            ASSERT_EQ(log.take(), (std::vector<std::string>{"hit Box"}));
            ASSERT_EQ(log.lastContacts.size(), 1u);
            const engine::ContactPoint& contact = log.lastContacts[0];
            const glm::vec3 normal = boxTurn * c.normal;
            // Both vectors have length 1, so a dot product of 1 means that they point the same
            // way.
            EXPECT_NEAR(glm::dot(contact.normal, normal), 1.f, 1e-3f);
            EXPECT_NEAR(contact.separation, c.separation, 0.01f);
            const glm::vec3 onBall = boxAt + boxTurn * c.centre - 0.5f * normal;
            // The separation is negative, so this moves from the ball's surface along the normal,
            // back towards its centre. In the face case the ball reaches down to 0.8 and the box
            // up to 1, and the point lands at 0.9 in the box's frame.
            const glm::vec3 halfway = onBall + 0.5f * c.separation * -normal;
            EXPECT_NEAR(glm::distance(contact.point, halfway), 0.f, 0.01f);
        }
}

TEST_F(PhysicsTest, GravityIsSettableAndPerBodyOptional) {
    EXPECT_EQ(engine::Physics::of(world).gravity(), glm::vec3(0.f, -9.81f, 0.f));
    engine::GameObject& a = object("A");
    collider<SphereCollider>(a);
    engine::Rigidbody& falling = body(a);
    engine::GameObject& b = object("B", glm::vec3(5.f, 0.f, 0.f));
    collider<SphereCollider>(b);
    engine::Rigidbody& floating = body(b, false, false);
    // Fifty steps make one second, so the falling body gains 2 along x and nothing along y. The
    // other body has its gravity switched off and must not change at all, which is why it is
    // compared exactly.
    engine::Physics::of(world).setGravity(glm::vec3(2.f, 0.f, 0.f));
    steps(50);
    EXPECT_NEAR(falling.velocity.x, 2.f, 1e-3f);
    EXPECT_NEAR(falling.velocity.y, 0.f, 1e-5f);
    EXPECT_EQ(floating.velocity, glm::vec3(0.f));
    EXPECT_EQ(b.transform().position(), glm::vec3(5.f, 0.f, 0.f));
}

TEST_F(PhysicsTest, VelocityFieldMovesTheBodyAndDragSlowsIt) {
    engine::GameObject& o = object("O");
    collider<SphereCollider>(o);
    engine::Rigidbody& rb = body(o, false, false);
    rb.velocity = glm::vec3(1.f, 0.f, 0.f);
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-6f);
    rb.drag = 10.f;
    steps(1);
    // Drag takes the fraction drag * step from the velocity: 10 * 0.02 = 0.2, so 1 becomes 0.8.
    // The step before ran without drag and moved the body by the full 1 * 0.02.
    EXPECT_NEAR(rb.velocity.x, 1.f - 10.f * 0.02f, 1e-5f);
}

struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for 10 along x on a 2 kg body, one 0.02 s step
};

// Adds a parameter to the shared fixture. GoogleTest builds a new fixture object for every case,
// so no body or force carries over from one case to the next.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheModesRule) {
    engine::GameObject& o = object("O");
    collider<SphereCollider>(o);
    engine::Rigidbody& rb = body(o, false, false);
    rb.mass = 2.f;
    steps(1);
    rb.addForce(glm::vec3(10.f, 0.f, 0.f), GetParam().mode);
    steps(1);
    EXPECT_NEAR(rb.velocity.x, GetParam().expectedDeltaV, 1e-5f);
    // A force still queued after its step would act again here and raise the velocity a second
    // time.
    steps(1);  // applied once, not every step
    EXPECT_NEAR(rb.velocity.x, GetParam().expectedDeltaV, 1e-5f);
}

// Force and Impulse divide by the mass of 2, Force and Acceleration multiply by the 0.02 s step. A
// push of 10 thus gives 0.1, 0.2, 5 and 10 in the order listed, so no two modes can be mistaken
// for each other.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.f / 2.f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{ForceMode::VelocityChange, 10.f}));

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
    engine::GameObject& o = object("O", glm::vec3(0.f, 3.f, 0.f));
    collider<SphereCollider>(o);
    engine::Rigidbody& rb = body(o, true);
    // Given before the first step, and in a mode that would send a dynamic body off at 100 units a
    // second. The position is compared exactly, so even a slight drift fails.
    rb.addForce(glm::vec3(0.f, 100.f, 0.f), ForceMode::VelocityChange);
    steps(20);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.f, 3.f, 0.f));
}

// Explosion of strength 100 at the origin with radius 4, on 1 kg bodies without gravity: the
// velocity after one step is 100 * 0.02 scaled by the linear fall-off.
struct ExplosionCase {
    glm::vec3 bodyAt;
    // Lowers the point the push comes from, which tilts the direction upwards. The fall-off still
    // uses the distance to the real centre.
    float upwards;
    glm::vec3 expected;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, FallsOffLinearlyOverTheRadius) {
    engine::GameObject& o = object("O", GetParam().bodyAt);
    // A collider of some size shows where the distance is measured: a body 2 away is expected to
    // get exactly half, while measuring to the ball's surface at 1.9 would give 1.05 instead of 1.
    collider<SphereCollider>(o).radius = 0.1f;
    engine::Rigidbody& rb = body(o, false, false);
    steps(1);
    rb.addExplosionForce(100.f, glm::vec3(0.f), 4.f, GetParam().upwards);
    steps(1);
    EXPECT_NEAR(rb.velocity.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(rb.velocity.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(rb.velocity.z, GetParam().expected.z, 1e-4f);
}

// The speed is 2 * (1 - distance / 4): at 3 away it is 0.5, and from 4 outwards it is 0, never a
// pull. The case at 0.001 has a tiny but usable direction and must follow it, while the exact
// centre has none and falls back to straight up.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionTest,
    ::testing::Values(
        ExplosionCase{glm::vec3(0.f), 0.f, glm::vec3(0.f, 2.f, 0.f)},  // at the centre: up
        ExplosionCase{glm::vec3(1e-3f, 0.f, 0.f), 0.f,
                      glm::vec3(2.f * (1.f - 1e-3f / 4.f), 0.f, 0.f)},
        ExplosionCase{glm::vec3(2.f, 0.f, 0.f), 0.f, glm::vec3(1.f, 0.f, 0.f)},  // half way: half
        ExplosionCase{glm::vec3(0.f, 0.f, -3.f), 0.f, glm::vec3(0.f, 0.f, -0.5f)},
        ExplosionCase{glm::vec3(4.f, 0.f, 0.f), 0.f, glm::vec3(0.f)},  // at the radius: none
        ExplosionCase{glm::vec3(6.f, 0.f, 0.f), 0.f, glm::vec3(0.f)},
        // Lifted by 2: the push comes from (0, -2, 0), the strength still from 2 away.
        ExplosionCase{glm::vec3(2.f, 0.f, 0.f), 2.f, glm::vec3(1.f, 1.f, 0.f) / std::sqrt(2.f)}));

// Each case pushes the body along x and up, spins it about every axis, and lets gravity pull.
struct FreezeCase {
    RigidbodyConstraints constraints;
    // Whether the position is expected to change on x, y and z; an axis marked false must also end
    // with a velocity of exactly 0.
    glm::bvec3 moves;
    bool turns;
};

class ConstraintsTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(ConstraintsTest, FrozenAxesKeepTheirValue) {
    engine::GameObject& o = object("O", glm::vec3(1.f, 2.f, 3.f));
    collider<BoxCollider>(o);
    engine::Rigidbody& rb = body(o);
    rb.constraints = GetParam().constraints;
    rb.velocity = glm::vec3(2.f, 1.f, 0.f);
    rb.angularVelocity = glm::vec3(1.f, 2.f, 3.f);
    steps(1);
    // The push along z comes as a force while x and y were written to the velocity field, so
    // freezing has to hold against both ways of setting a body in motion.
    rb.addForce(glm::vec3(0.f, 0.f, 3.f), ForceMode::VelocityChange);
    // The upward speed of 1 is used up after about 0.1 s. By the end, 21 steps or 0.42 s in, an
    // unfrozen body is nearly half a unit below its start, so y counts as moved and is not caught
    // passing its starting height.
    steps(20);
    const glm::vec3 p = o.transform().position();
    const glm::bvec3 moved(std::abs(p.x - 1.f) > 1e-4f, std::abs(p.y - 2.f) > 1e-4f,
                           std::abs(p.z - 3.f) > 1e-4f);
    EXPECT_EQ(moved, GetParam().moves);
    // The dot product with the identity rotation is the cosine of half the angle turned. The
    // absolute value is needed because a quaternion and its negative are the same rotation. A free
    // body turns about 1.57 radians here, which gives roughly 0.71, far below the limit.
    const bool turned =
        std::abs(glm::dot(o.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))) < 1.f - 1e-6f;
    EXPECT_EQ(turned, GetParam().turns);
    // A frozen axis must read back as zero velocity too. A body that merely stood still while
    // keeping its speed would pass the position check but fail this one.
    for (int axis = 0; axis < 3; ++axis) {
        if (!GetParam().moves[axis]) {
            EXPECT_EQ(rb.velocity[axis], 0.f) << axis;
        }
    }
}

// The single-axis flags are checked alone and joined with |, and the position and rotation groups
// apart and together, so a group that leaks into the other shows up.
INSTANTIATE_TEST_SUITE_P(
    Flags, ConstraintsTest,
    ::testing::Values(FreezeCase{RigidbodyConstraints::None, {true, true, true}, true},
                      FreezeCase{RigidbodyConstraints::FreezePositionY, {true, false, true}, true},
                      FreezeCase{RigidbodyConstraints::FreezePositionX |
                                     RigidbodyConstraints::FreezePositionZ,
                                 {false, true, false},
                                 true},
                      FreezeCase{RigidbodyConstraints::FreezePosition, {false, false, false}, true},
                      FreezeCase{RigidbodyConstraints::FreezeRotation, {true, true, true}, false},
                      FreezeCase{RigidbodyConstraints::FreezeAll, {false, false, false}, false}));

TEST_F(PhysicsTest, FreezingOneRotationAxisStopsSpinAboutIt) {
    engine::GameObject& o = object("O");
    collider<BoxCollider>(o);
    engine::Rigidbody& rb = body(o, false, false);
    rb.constraints = RigidbodyConstraints::FreezeRotationY;
    rb.angularVelocity = glm::vec3(0.f, 5.f, 0.f);
    // Unfrozen, a spin of 5 over 0.2 s would turn the box by a full radian.
    steps(10);
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f,
                1e-6f);
    rb.angularVelocity = glm::vec3(5.f, 0.f, 0.f);
    steps(10);
    EXPECT_NEAR(o.transform().eulerAngles().y, 0.f, 1e-3f);
    EXPECT_GT(std::abs(glm::dot(o.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 0.f);
    // No angular drag is set here, so the expected value rests on a default of 0.05: each step
    // keeps 0.999 of the spin, and ten steps bring 5 down to about 4.95.
    EXPECT_NEAR(rb.angularVelocity.x, 5.f * std::pow(1.f - 0.05f * 0.02f, 10.f), 1e-3f);
}

// Resting height of the object's origin on the floor, for each collider kind and orientation.
struct RestCase {
    const char* name;
    // Called before the rigid body is added, so the shapes, scale and children are already in
    // place when the body comes.
    std::function<void(engine::GameObject&)> build;
    // The height of the object's origin, not of the shape's centre; the two differ when a collider
    // is offset.
    float restY;
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, RestsAtTheHeightOfItsShape) {
    floorAt(*this, object("Floor"));
    engine::GameObject& o = object("O", glm::vec3(0.f, 3.f, 0.f));
    GetParam().build(o);
    engine::Rigidbody& rb = body(o);
    rb.constraints = RigidbodyConstraints::FreezeRotation;  // so long shapes do not topple
    steps(150);
    EXPECT_NEAR(o.transform().position().y, GetParam().restY, 0.03f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestTest,
    ::testing::Values(
        RestCase{"box",
                 [](engine::GameObject& o) {
                     o.addComponent<BoxCollider>().size = glm::vec3(1.f, 3.f, 1.f);
                 },
                 1.5f},
        RestCase{"offset box",
                 [](engine::GameObject& o) {
                     // The default box is 1 high, so lifted by 1 its underside is 0.5 above the
                     // origin. The origin itself therefore ends up 0.5 below the floor's top.
                     o.addComponent<BoxCollider>().center = glm::vec3(0.f, 1.f, 0.f);
                 },
                 -0.5f},
        RestCase{"scaled sphere",
                 [](engine::GameObject& o) {
                     // The default radius of 0.5 has to grow with the object's scale to give a
                     // rest height of 1.
                     o.transform().setLocalScale(glm::vec3(2.f));
                     o.addComponent<SphereCollider>();
                 },
                 1.f},
        RestCase{"upright capsule",
                 [](engine::GameObject& o) { o.addComponent<engine::CapsuleCollider>(); }, 1.f},
        RestCase{
            "lying capsule",
            [](engine::GameObject& o) { o.addComponent<engine::CapsuleCollider>().direction = 0; },
            0.5f},
        RestCase{
            "squat capsule",  // shorter than its diameter: a sphere
            [](engine::GameObject& o) { o.addComponent<engine::CapsuleCollider>().height = 0.5f; },
            0.5f},
        RestCase{"mesh cube",
                 [](engine::GameObject& o) {
                     // The cube is 1 high, so the scale of 0.5 leaves a half height of 0.25.
                     // Unlike the hull cases below, no extra 0.01 is expected here.
                     o.transform().setLocalScale(glm::vec3(1.f, 0.5f, 1.f));
                     o.addComponent<engine::MeshCollider>().mesh =
                         engine::MeshSource::named("cube");
                 },
                 0.25f},
        RestCase{"mesh cylinder hull",
                 [](engine::GameObject& o) {
                     o.addComponent<engine::MeshCollider>().mesh =
                         engine::MeshSource::named("cylinder");
                 },
                 1.f + 0.01f},
        RestCase{"mesh taken from its renderer",
                 [](engine::GameObject& o) {
                     o.addComponent<engine::MeshRenderer>().mesh =
                         engine::MeshSource::named("sphere");
                     // Its own mesh is left empty, so the shape has to come from the renderer on
                     // the same object.
                     o.addComponent<engine::MeshCollider>();
                 },
                 0.5f + 0.01f},
        RestCase{"two boxes on a child",
                 [](engine::GameObject& o) {
                     o.addComponent<BoxCollider>();
                     // The child has a collider but no body of its own, so both boxes must count
                     // as one shape of the parent's body. The lower box is centred 1 below the
                     // origin and reaches 0.5 further, hence 1.5.
                     engine::GameObject& leg = o.scene().createObject("Leg", &o.transform());
                     leg.transform().setLocalPosition(glm::vec3(0.f, -1.f, 0.f));
                     leg.addComponent<BoxCollider>();
                 },
                 1.5f}),
    [](const ::testing::TestParamInfo<RestCase>& info) {
        // GoogleTest does not accept spaces in test names, so "mesh cylinder hull" becomes
        // "mesh_cylinder_hull". The names must also stay unique within the suite.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// Objects grow in from scale 0; their hull must survive being a point for a step.
TEST_F(PhysicsTest, AHullGrowsFromNothing) {
    floorAt(*this, object("Floor"));
    engine::GameObject& o = object("O", glm::vec3(0.f, 3.f, 0.f));
    o.transform().setLocalScale(glm::vec3(0.f));
    o.addComponent<engine::MeshCollider>().mesh = engine::MeshSource::named("cone");
    body(o).constraints = RigidbodyConstraints::FreezeRotation;
    steps(2);
    // The body is already in the world when the scale changes, so the hull must be rebuilt in
    // place. If it stayed a point, the cone would sink until its origin was near the floor instead
    // of resting about 1 above it.
    o.transform().setLocalScale(glm::vec3(2.f));
    steps(150);
    EXPECT_NEAR(o.transform().position().y, 1.f + 0.01f, 0.03f);  // cone height 1, scaled by 2
}

// A mesh collider left empty takes the mesh its object shows, whichever component shows it and
// whatever that one is told to show, as it changes.
TEST_F(PhysicsTest, AnEmptyMeshColliderFollowsWhatItsObjectShows) {
    engine::GameObject& o = object("O");
    o.addComponent<engine::MeshRenderer>().mesh = engine::MeshSource::named("cube");
    o.addComponent<engine::MeshCollider>();
    // Where a ray down at x = 0.45 meets the top: 0.5 on the cube, about 0.22 on the sphere. Two
    // steps: a destroyed component goes at the end of its frame.
    auto top = [&]() -> std::optional<float> {
        steps(2);
        engine::RaycastHit hit;
        if (!engine::Physics::of(world).raycast(glm::vec3(0.45f, 5.f, 0.f),
                                                glm::vec3(0.f, -1.f, 0.f), 10.f,
                                                engine::LayerMask::all(), &hit))
            return std::nullopt;
        return hit.point.y;
    };
    // A miss is turned into -1, which is far from every expected height, so it fails the check
    // instead of reading an empty value.
    EXPECT_NEAR(top().value_or(-1.f), 0.5f, 0.02f);
    // With nothing left to show, the collider has no shape and must leave the world, so the ray
    // passes through.
    o.scene().destroy(*o.getComponent<engine::MeshRenderer>());
    EXPECT_FALSE(top().has_value());
    engine::MeshRenderer& shown = o.addComponent<engine::MeshRenderer>();
    shown.mesh = engine::MeshSource::named("sphere");
    EXPECT_NEAR(top().value_or(-1.f), 0.22f, 0.05f);
    // The renderer stays the same and only its mesh changes, so the collider has to notice new
    // content as well as a new component.
    shown.mesh = engine::MeshSource::named("cube");
    EXPECT_NEAR(top().value_or(-1.f), 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ATeleportedBodyCarriesOnFromWhereItWasPut) {
    engine::GameObject& o = object("O");
    collider<SphereCollider>(o);
    engine::Rigidbody& rb = body(o, false, false);
    rb.velocity = glm::vec3(1.f, 0.f, 0.f);
    steps(5);
    // The body had reached x = 0.1 by itself. The new position must replace that while the
    // velocity of 1 is kept, so the next step ends at 10.02.
    o.transform().setPosition(glm::vec3(10.f, 0.f, 0.f));
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 10.02f, 1e-5f);
}

// Bodies and colliders are reused once they leave; a comeback must start clean from its transform.
TEST_F(PhysicsTest, ABodySwitchedOffAndOnAgainStartsOverFromItsTransform) {
    floorAt(*this, object("Floor"));
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 5.f, 0.f));
    collider<SphereCollider>(ball);
    engine::Rigidbody& rb = body(ball);
    engine::GameObject& other = object("Other", glm::vec3(3.f, 5.f, 0.f));
    collider<BoxCollider>(other);
    body(other);
    steps(20);
    ball.setActive(false);
    other.setActive(false);
    steps(5);
    ball.transform().setPosition(glm::vec3(-4.f, 2.f, 0.f));
    // The ball had been falling for 0.4 s, and the field still holds that speed while the object
    // is off. Clearing it makes the ball restart from rest.
    rb.velocity = glm::vec3(0.f);
    other.setActive(true);  // takes the body the ball left, or the other way round
    ball.setActive(true);
    steps(1);
    // A reused body that kept its former owner's pose would put the ball near x = 3 or at its old
    // x = 0.
    EXPECT_NEAR(ball.transform().position().x, -4.f, 1e-5f);
    EXPECT_LT(ball.transform().position().y, 2.f);
    steps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(other.transform().position().x, 3.f, 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    floorAt(*this, object("Floor"));
    engine::GameObject& crate = object("Crate", glm::vec3(0.f, 0.5f, 0.f));
    collider<BoxCollider>(crate);
    body(crate);
    engine::GameObject& pusher = object("Pusher", glm::vec3(-2.f, 0.5f, 0.f));
    collider<BoxCollider>(pusher);
    engine::Rigidbody& rb = body(pusher, true);
    steps(5);
    for (int i = 1; i <= 50; ++i) {
        // Each step moves the target by 0.04, a speed of 2 units a second. The pusher's front face
        // is half a unit ahead of its centre, so it reaches the crate's side at x = -0.5 after 25
        // steps.
        rb.movePosition(glm::vec3(-2.f + 0.04f * static_cast<float>(i), 0.5f, 0.f));
        steps(1);
    }
    // The pusher ends at 0 with its face at 0.5, which puts the crate's centre near 1. The limit
    // of 0.8 allows for some overlap.
    EXPECT_GT(crate.transform().position().x, 0.8f);
    EXPECT_NEAR(pusher.transform().position().x, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, WithoutItsRigidbodyAColliderStaysAsStaticScenery) {
    engine::GameObject& crate = object("Crate", glm::vec3(0.f, 5.f, 0.f));
    collider<BoxCollider>(crate);
    engine::Rigidbody& rb = body(crate);
    steps(10);
    world.scene().destroy(rb);
    // The destroyed component goes at the end of a frame, so the crate may still move until this
    // step is over. Its height is read only afterwards, and rb must not be used any more.
    steps(1);
    const float y = crate.transform().position().y;
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, y + 3.f, 0.f));
    collider<SphereCollider>(ball);
    body(ball);
    steps(150);
    EXPECT_EQ(crate.transform().position().y, y);
    // Half the crate's height plus the ball's radius, 0.5 each, puts the ball 1 above the crate's
    // centre.
    EXPECT_NEAR(ball.transform().position().y, y + 1.f, 0.03f);
}

TEST_F(PhysicsTest, ADisabledColliderLeavesTheWorldAndWhatRestedOnItIsTold) {
    engine::GameObject& f = floorAt(*this, object("Floor"));
    BoxCollider& floorBox = *f.getComponent<BoxCollider>();
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 0.5f, 0.f));
    collider<SphereCollider>(ball);
    body(ball);
    Recorder& log = recorder(ball);
    steps(10);
    engine::PhysicsWorld& physics = *world.module<engine::PhysicsWorld>();
    EXPECT_EQ(physics.objectsInPlay(), 2);
    floorBox.setEnabled(false);
    // No step lies between switching the floor off and these checks: the collider leaves, and the
    // ball is told that the touch ended, within the call itself.
    EXPECT_EQ(physics.objectsInPlay(), 1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"hit Floor", "part Floor"}));
    steps(100);
    EXPECT_LT(ball.transform().position().y, -5.f);
    EXPECT_TRUE(log.calls.empty());
}

// Layer 2 set to ignore itself: layer-2 pairs pass through each other and report nothing, while
// a layer-0 body still meets the layer-2 floor.
struct IgnoreCase {
    int ballLayer;
    bool lands;
};

class IgnoreLayerTest : public PhysicsTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(IgnoreLayerTest, IgnoredLayersPassThrough) {
    engine::Physics::of(world).ignoreLayerCollision(2, 2);
    engine::GameObject& f = floorAt(*this, object("Floor"));
    // The collider was added while the floor was still on its former layer, so the change must be
    // picked up from the object before the first contact.
    f.layer = 2;
    Recorder& floorLog = recorder(f);
    engine::GameObject& gate = object("Gate", glm::vec3(0.f, 2.f, 0.f));
    gate.layer = 2;
    // The gate is a trigger, so it reports the ball without holding it up and the ball can go on
    // to the floor below.
    collider<BoxCollider>(gate, true).size = glm::vec3(4.f, 0.5f, 4.f);
    Recorder& gateLog = recorder(gate);
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 4.f, 0.f));
    ball.layer = GetParam().ballLayer;
    collider<SphereCollider>(ball);
    body(ball);
    steps(150);
    const float y = ball.transform().position().y;
    if (GetParam().lands) {
        EXPECT_NEAR(y, 0.5f, 0.03f);
        EXPECT_EQ(floorLog.take(), (std::vector<std::string>{"hit Ball"}));
        // The ball needs about a quarter of a second to cross the gate, around a dozen steps, yet
        // a single stay is expected in the list for all of them.
        EXPECT_EQ(gateLog.take(),
                  (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
    } else {
        EXPECT_LT(y, -5.f);
        EXPECT_TRUE(floorLog.calls.empty());
        EXPECT_TRUE(gateLog.calls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, IgnoreLayerTest,
                         ::testing::Values(IgnoreCase{2, false}, IgnoreCase{0, true}));

TEST_F(PhysicsTest, IgnoringLayersWhileTouchingEndsTheContact) {
    engine::GameObject& f = floorAt(*this, object("Floor"));
    f.layer = 5;
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 0.5f, 0.f));
    ball.layer = 6;
    collider<SphereCollider>(ball);
    body(ball);
    Recorder& log = recorder(ball);
    steps(20);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // The pair is given as (6, 5) and asked for as (5, 6): the order of the two layers must not
    // matter, neither when setting nor when clearing it below.
    engine::Physics::of(world).ignoreLayerCollision(6, 5);
    EXPECT_TRUE(engine::Physics::of(world).getIgnoreLayerCollision(5, 6));
    // In 0.4 s of free fall the ball drops almost 0.8 units, enough to take its centre from 0.5 to
    // below the floor's top.
    steps(20);
    EXPECT_LT(ball.transform().position().y, 0.f);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"hit Floor", "part Floor"}));
    engine::Physics::of(world).ignoreLayerCollision(5, 6, false);
    EXPECT_FALSE(engine::Physics::of(world).getIgnoreLayerCollision(6, 5));
}

TEST_F(PhysicsTest, MovingAnObjectToAnIgnoredLayerLetsItThrough) {
    engine::Physics::of(world).ignoreLayerCollision(2, 2);
    engine::GameObject& f = floorAt(*this, object("Floor"));
    f.layer = 2;
    engine::GameObject& ball = object("Ball", glm::vec3(0.f, 0.5f, 0.f));
    collider<SphereCollider>(ball);
    body(ball);
    steps(20);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // The rule was set before the ball came to rest, and only the object's layer changes now. A
    // contact that already exists has to be judged again by the new layer.
    ball.layer = 2;
    steps(20);
    EXPECT_LT(ball.transform().position().y, 0.f);
}

TEST_F(PhysicsTest, LayersOutsideTheRangeAreRefused) {
    // Valid layers run from 0 to 31. The first call is one past the top in the first argument, the
    // second one below the bottom in the second, so both ends and both arguments are covered.
    EXPECT_THROW(engine::Physics::of(world).ignoreLayerCollision(32, 0), std::out_of_range);
    EXPECT_THROW(engine::Physics::of(world).getIgnoreLayerCollision(0, -1), std::out_of_range);
}

TEST_F(PhysicsTest, ConstraintsAreAListOfMemberNamesInFiles) {
    using Codec = engine::Codec<RigidbodyConstraints>;
    std::vector<std::string> errors;
    engine::ReadContext c("test.json", errors);
    RigidbodyConstraints v = RigidbodyConstraints::None;
    Codec::read(v, engine::json::array({"FreezePositionY", "FreezeRotation"}), c);
    EXPECT_EQ(v, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The order written is the codec's own, not that of the list read. A group whose flags are all
    // set is written as its one name and not as its three axes.
    EXPECT_EQ(Codec::write(v, engine::WriteContext{}),
              engine::json::array({"FreezeRotation", "FreezePositionY"}));
    EXPECT_EQ(Codec::write(RigidbodyConstraints::FreezeAll, engine::WriteContext{}),
              engine::json::array({"FreezeAll"}));
    EXPECT_EQ(Codec::write(RigidbodyConstraints::None, engine::WriteContext{}),
              engine::json::array());
    EXPECT_TRUE(errors.empty());

    // An unknown name and a bare string in place of a list are both refused. Each adds one error
    // to the shared list and must leave v as it was, even though the string names a real member.
    Codec::read(v, engine::json::array({"FreezeUp"}), c);
    Codec::read(v, engine::json("FreezeAll"), c);
    ASSERT_EQ(errors.size(), 2u);
    // The "/0" is the position of the bad entry within the list, so the message leads to the entry
    // itself.
    EXPECT_NE(errors[0].find("/0: \"FreezeUp\" is not a member"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("expected a list"), std::string::npos) << errors[1];
    EXPECT_EQ(v, RigidbodyConstraints::FreezePositionY |
                     RigidbodyConstraints::FreezeRotation);  // unchanged
}

}  // namespace
