/*
 * Checks the physics queries against small scenes whose answers can be worked out by hand: sphere
 * overlaps, ray and line casts, collider bounds and closest points. Many tests share a row of four
 * boxes, one per layer, which the fixture builds afresh for each test; the others build their own
 * objects. Tables of cases feed the parametrised tests, and found colliders are compared as sorted
 * lists of object names. Several tests change the scene and query again, with or without running a
 * frame in between, because the queries must take in changes made since the last physics step.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "physics_fixture.h"

namespace {

using namespace physics_test;
using engine::BoxCollider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::SphereCollider;

// Sets one bit per layer number, so layers({1, 3}) adds bits 2 and 8. A number must lie in 0 to
// 31, since shifting a 32-bit value further is undefined.
LayerMask layers(std::initializer_list<int> list) {
    LayerMask m;
    for (int l : list) m.bits |= 1u << l;
    return m;
}

// Sorting makes the comparison independent of the order in which a query reports its finds.
// Repeated names are kept, so a collider reported twice makes a test fail instead of passing
// unnoticed.
std::vector<std::string> names(const std::vector<engine::Collider*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->gameObject().name);
    std::sort(out.begin(), out.end());
    return out;
}

// A row of unit boxes along +x at x = 2, 4, 6, 8 on layers 0, 1, 2 and 3; the one at 6 is a
// trigger, the one at 8 belongs to a kinematic body.
class QueryTest : public PhysicsTest {
  protected:
    // Runs before each test and steps no frame, so the first query of a test has to take in these
    // objects by itself. The boxes reach half a unit either side of their centres: A covers x from
    // 1.5 to 2.5, B 3.5 to 4.5, C 5.5 to 6.5 and D 7.5 to 8.5. The distances expected below follow
    // from these faces.
    void SetUp() override {
        const char* n[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& o =
                object(n[i], glm::vec3(2.f * static_cast<float>(i + 1), 0.f, 0.f));
            o.layer = i;
            collider<BoxCollider>(o, i == 2);
        }
        // The body goes on the object that already holds the box, so a hit on D can report a
        // rigidbody while a hit on A reports none.
        body(*world.scene().find("/D"), true);
    }
};

// One sphere query and its answer. The expected names must be listed in alphabetical order,
// because names() sorts what was found before the two are compared.
struct SphereCase {
    glm::vec3 centre;
    float radius;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> found;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one inherited through QueryTest.
class OverlapSphereTest : public QueryTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(OverlapSphereTest, FindsTheCollidersTouchingTheSphere) {
    const SphereCase& c = GetParam();
    EXPECT_EQ(names(Physics::of(world).overlapSphere(c.centre, c.radius, c.mask, c.triggers)),
              c.found);
}

// From x = 5 the near faces of B and C are 0.5 away and those of A and D 2.5 away. Radius 3
// therefore reaches all four, 2.4 stops 0.1 short of the outer two, and 0.4 touches nothing. Above
// B, whose top is at y = 0.5, a unit sphere centred at 1.4 reaches down to 0.4 and touches it,
// while one at 1.6 ends at 0.6 and does not. An empty mask matches no layer whatever the radius.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapSphereTest,
    ::testing::Values(
        SphereCase{glm::vec3(5.f, 0.f, 0.f),
                   3.f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Collide,
                   {"A", "B", "C", "D"}},
        SphereCase{glm::vec3(5.f, 0.f, 0.f),
                   2.4f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Collide,
                   {"B", "C"}},
        SphereCase{glm::vec3(5.f, 0.f, 0.f),
                   3.f,
                   layers({1, 3}),
                   QueryTriggerInteraction::Collide,
                   {"B", "D"}},
        SphereCase{glm::vec3(5.f, 0.f, 0.f),
                   3.f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Ignore,
                   {"A", "B", "D"}},
        SphereCase{glm::vec3(5.f, 0.f, 0.f),
                   0.4f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Collide,
                   {}},  // between B and C, touching neither
        SphereCase{glm::vec3(4.f, 0.f, 0.f),
                   0.1f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Collide,
                   {"B"}},  // inside B
        SphereCase{glm::vec3(4.f, 1.4f, 0.f),
                   1.f,
                   LayerMask::all(),
                   QueryTriggerInteraction::Collide,
                   {"B"}},
        SphereCase{
            glm::vec3(4.f, 1.6f, 0.f), 1.f, LayerMask::all(), QueryTriggerInteraction::Collide, {}},
        SphereCase{
            glm::vec3(5.f, 0.f, 0.f), 2.f, LayerMask{}, QueryTriggerInteraction::Collide, {}}));

// One ray and the first collider it should meet. The direction need not have unit length, and the
// distance is expected in world units, not in multiples of the direction. With a null name the
// distance is not looked at.
struct RayCase {
    glm::vec3 origin, direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* hits;  // null: no hit
    float distance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, ReportsTheFirstColliderAlongTheRay) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found =
        Physics::of(world).raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit, c.triggers);
    // This has to stop the test on a mismatch, since the lines below follow hit.collider, which is
    // only filled in for a hit. It also keeps the case with a zero direction from reaching the
    // normalize call, which would divide by zero.
    ASSERT_EQ(found, c.hits != nullptr);
    if (!found) return;
    EXPECT_EQ(hit.collider->gameObject().name, c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The hit point must lie on the ray at the expected distance, so a right distance with a point
    // left in some other frame or scale still fails.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.f,
                1e-3f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

// Starting at x = -10, the ray meets A's near face at 1.5 after 11.5 units, B's after 13.5, C's
// after 15.5 and D's after 17.5.
const glm::vec3 kLeft(-10.f, 0.f, 0.f), kRight(1.f, 0.f, 0.f);
// Taking layers out of the mask uncovers the next box in the row, and ignoring triggers skips C,
// so D is met at 17.5. The direction three units long still gives 13.5 for B. A range of 11 ends
// half a unit before A. Looking down on B from y = 5, its top at 0.5 is 4.5 away. Pointing away
// from the row or having no direction gives no hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{kLeft, kRight, Physics::kInfinity, LayerMask::all(),
                QueryTriggerInteraction::Collide, "A", 11.5f},
        RayCase{kLeft, kRight * 3.f, 100.f, layers({1, 2, 3}), QueryTriggerInteraction::Collide,
                "B", 13.5f},
        RayCase{kLeft, kRight, 100.f, layers({2, 3}), QueryTriggerInteraction::Collide, "C", 15.5f},
        RayCase{kLeft, kRight, 100.f, layers({2, 3}), QueryTriggerInteraction::Ignore, "D", 17.5f},
        // The default mask passes over layer 2.
        RayCase{kLeft, kRight, 100.f, Physics::defaultRaycastLayers(),
                QueryTriggerInteraction::Collide, "A", 11.5f},
        RayCase{kLeft, kRight, 11.f, LayerMask::all(), QueryTriggerInteraction::Collide, nullptr,
                0.f},
        RayCase{glm::vec3(4.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f), 10.f, LayerMask::all(),
                QueryTriggerInteraction::Collide, "B", 4.5f},
        RayCase{kLeft, glm::vec3(-1.f, 0.f, 0.f), 100.f, LayerMask::all(),
                QueryTriggerInteraction::Collide, nullptr, 0.f},
        RayCase{kLeft, glm::vec3(0.f), 100.f, LayerMask::all(), QueryTriggerInteraction::Collide,
                nullptr, 0.f}));

// Both rays come straight down on a box's top face, so the normal should point up along y. D
// carries a body and A does not, which covers both values of the hit's rigidbody.
TEST_F(QueryTest, RayHitsCarryTheNormalAndTheBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::of(world).raycast(glm::vec3(8.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f),
                                           10.f, LayerMask::all(), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "D");
    EXPECT_EQ(hit.rigidbody, world.scene().find("/D")->getComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    // The same hit record is used again on purpose to the test: a body left in it from the hit on
    // D would show up below as a rigidbody on A.
    ASSERT_TRUE(Physics::of(world).raycast(glm::vec3(2.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f),
                                           10.f, LayerMask::all(), &hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// The ray starts at B's centre and leaves through B's far face at 4.5, which must not count. The
// first hit is C, a trigger, so this also relies on triggers being seen when that argument is left
// out.
TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::of(world).raycast(glm::vec3(4.f, 0.f, 0.f), glm::vec3(1.f, 0.f, 0.f),
                                           100.f, LayerMask::all(), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "C");
}

// A's near face is at x = 1.5, so a segment ending at 1.4 falls short and one ending at 1.6 meets
// it 1.5 from the start. Run backwards from x = 10 with only layer 1 in the mask, the segment
// passes D and C and meets B's face at 4.5, a distance of 5.5.
TEST_F(QueryTest, LinecastCoversTheSegmentOnly) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::of(world).linecast(glm::vec3(0.f), glm::vec3(1.4f, 0.f, 0.f)));
    ASSERT_TRUE(Physics::of(world).linecast(glm::vec3(0.f), glm::vec3(1.6f, 0.f, 0.f),
                                            LayerMask::all(), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "A");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_FALSE(
        Physics::of(world).linecast(glm::vec3(0.f), glm::vec3(10.f, 0.f, 0.f), layers({4})));
    ASSERT_TRUE(
        Physics::of(world).linecast(glm::vec3(10.f, 0.f, 0.f), glm::vec3(0.f), layers({1}), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "B");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

// Covers three kinds of change. A new collider and a disabled one are seen by the very next query
// with no frame in between, whereas a moved transform is given one frame first.
TEST_F(QueryTest, QueriesSeeChangesMadeSinceTheLastStep) {
    steps(1);
    engine::GameObject& fresh = object("Fresh", glm::vec3(0.f, 10.f, 0.f));
    collider<SphereCollider>(fresh);
    EXPECT_EQ(names(Physics::of(world).overlapSphere(glm::vec3(0.f, 10.f, 0.f), 0.1f)),
              (std::vector<std::string>{"Fresh"}));

    world.scene().find("/A")->transform().setPosition(glm::vec3(0.f, 20.f, 0.f));
    steps(1);  // a transform moved by game code is picked up at the next frame's first query
    EXPECT_EQ(names(Physics::of(world).overlapSphere(glm::vec3(0.f, 20.f, 0.f), 0.1f)),
              (std::vector<std::string>{"A"}));
    // The old place must be empty as well, or the moved box would be found in two places.
    EXPECT_TRUE(Physics::of(world).overlapSphere(glm::vec3(2.f, 0.f, 0.f), 0.1f).empty());

    world.scene().find("/B")->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_TRUE(Physics::of(world).overlapSphere(glm::vec3(4.f, 0.f, 0.f), 0.1f).empty());
    EXPECT_FALSE(Physics::of(world).raycast(glm::vec3(4.f, 5.f, 0.f), glm::vec3(0.f, -1.f, 0.f),
                                            10.f, layers({1})));
}

// A box on a child object that has stood still for a while, then one change that moves or
// re-homes it without touching its own transform's fields; the sync keeps a standing collider's
// pose and owner from step to step, and must see each of these.
struct StandingChange {
    // Used unchanged as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Receives the rig as well, so that a change can add a body or run frames of its own before
    // its last move.
    std::function<void(PhysicsRig&, engine::GameObject& root, BoxCollider& box)> apply;
    glm::vec3 now;     // where the box is found afterwards
    bool onRootsBody;  // a ray onto it reports the root's body
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StandingChange. Without it a failing case would be printed as raw bytes.
void PrintTo(const StandingChange& c, std::ostream* os) { *os << c.name; }

// Built on PhysicsTest and not QueryTest, because the row of boxes would get in the way: the point
// (1.8, 0, 0) probed after the root has grown lies inside A.
class StandingColliderTest : public PhysicsTest,
                             public ::testing::WithParamInterface<StandingChange> {};

// The box sits two levels below the root, so a change to the root has to carry through Middle,
// which is never touched itself. The first three steps let the collider come to a standstill; the
// one after the change gives the sync its chance to notice. The overlap then checks the pose, and
// the ray from five units above checks the owning body.
TEST_P(StandingColliderTest, IsFoundWhereTheChangePutsIt) {
    engine::GameObject& root = object("Root");
    engine::GameObject& middle = object("Middle", glm::vec3(0.f), &root.transform());
    engine::GameObject& child = object("Child", glm::vec3(0.f), &middle.transform());
    BoxCollider& box = collider<BoxCollider>(child);
    steps(3);
    GetParam().apply(*this, root, box);
    steps(1);
    EXPECT_EQ(names(Physics::of(world).overlapSphere(GetParam().now, 0.1f)),
              (std::vector<std::string>{"Child"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::of(world).raycast(GetParam().now + glm::vec3(0.f, 5.f, 0.f),
                                           glm::vec3(0.f, -1.f, 0.f), 10.f, LayerMask::all(),
                                           &hit));
    EXPECT_EQ(hit.rigidbody,
              GetParam().onRootsBody ? root.getComponent<engine::Rigidbody>() : nullptr);
}

// Each expected point lies outside the box as it stood before the change, except for
// RootGivenABody, where the box stays put and only the reported body tells the difference.
// RootGrown stretches the half extent from 0.5 to 2, so x = 1.8 is now inside.
INSTANTIATE_TEST_SUITE_P(
    Changes, StandingColliderTest,
    ::testing::Values(StandingChange{"RootMoved",
                                     [](PhysicsRig&, engine::GameObject& root, BoxCollider&) {
                                         root.transform().setPosition({5.f, 0.f, 0.f});
                                     },
                                     {5.f, 0.f, 0.f},
                                     false},
                      StandingChange{
                          "RootTurned",
                          [](PhysicsRig& rig, engine::GameObject& root, BoxCollider& box) {
                              // The offset centre is settled by two steps first, leaving the
                              // root's turn as the only news in the final one. A turn of 90
                              // degrees about y carries (3, 0, 0) to (0, 0, -3).
                              box.center = {3.f, 0.f, 0.f};
                              rig.steps(2);
                              root.transform().setEulerAngles({0.f, 90.f, 0.f});
                          },
                          {0.f, 0.f, -3.f},
                          false},
                      StandingChange{"RootGrown",
                                     [](PhysicsRig&, engine::GameObject& root, BoxCollider&) {
                                         root.transform().setLocalScale(glm::vec3(4.f));
                                     },
                                     {1.8f, 0.f, 0.f},
                                     false},
                      StandingChange{"CentreMoved",
                                     [](PhysicsRig&, engine::GameObject&, BoxCollider& box) {
                                         box.center = {0.f, 0.f, 4.f};
                                     },
                                     {0.f, 0.f, 4.f},
                                     false},
                      StandingChange{"RootGivenABody",
                                     [](PhysicsRig& rig, engine::GameObject& root, BoxCollider&) {
                                         // Kinematic and without gravity, so that the box does not
                                         // fall away from the origin before it is looked for.
                                         rig.body(root, true, false);
                                     },
                                     {0.f, 0.f, 0.f},
                                     true},
                      StandingChange{"BodyOfTheRootMoved",
                                     [](PhysicsRig& rig, engine::GameObject& root, BoxCollider&) {
                                         rig.body(root, true, false);
                                         // These steps let the box become part of the root's body
                                         // and stand still there, so the move that follows tests a
                                         // settled body and not a newly added one.
                                         rig.steps(2);
                                         root.transform().setPosition({0.f, 0.f, -6.f});
                                     },
                                     {0.f, 0.f, -6.f},
                                     true}),
    [](const ::testing::TestParamInfo<StandingChange>& info) { return info.param.name; });

// The probe is left on the default layer 0, like A, and layer 0 is told not to collide with
// itself. That setting governs contacts between objects; a query goes by its mask alone and must
// still find both. This is also the test that uses the overload filling a caller's vector.
TEST_F(QueryTest, IgnoredLayerPairsDoNotAffectQueries) {
    Physics::of(world).ignoreLayerCollision(0, 0);
    engine::GameObject& probe = object("Probe", glm::vec3(2.f, 0.f, 0.f));
    collider<SphereCollider>(probe, true);
    std::vector<engine::Collider*> found;
    Physics::of(world).overlapSphere(glm::vec3(2.f, 0.f, 0.f), 0.1f, found, layers({0}));
    EXPECT_EQ(names(found), (std::vector<std::string>{"A", "Probe"}));
}

// A sphere reaches a turned box once its radius reaches the box's surface, by a face, an edge or
// a corner (rounded by the box's collision margin), and always from inside; the object query
// agrees. The box stands alone, or shares its object with a far trigger or its body with a far
// shape, so that what it is part of is larger than itself.
TEST(SphereReachTest, ASphereReachesATurnedBoxWhereItsSurfaceIs) {
    // Past an edge or corner the distance is measured to the core, which is smaller than the box
    // by the margin, and the margin is then taken off. For the edge case that is 1.414 * (1.3 -
    // 0.96) - 0.04, about 0.441, where a sharp edge would be 0.424 away. The 0.01 by which the
    // radii are varied is smaller than this difference, so treating the edge as sharp would fail.
    constexpr float kMargin = 0.04f;
    constexpr float kCore = 1.f - kMargin;  // the box's half extents are 1
    struct Case {
        const char* where;
        glm::vec3 centre;  // in the box's frame
        float distance;    // from there to the box's surface
    };
    const Case cases[] = {
        {"face", {0.f, 1.5f, 0.3f}, 0.5f},
        {"edge", {1.3f, 0.f, -1.3f}, std::sqrt(2.f) * (1.3f - kCore) - kMargin},
        {"corner", {-1.3f, 1.3f, 1.3f}, std::sqrt(3.f) * (1.3f - kCore) - kMargin},
        {"inside", {0.2f, -0.5f, 0.4f}, 0.f},
    };
    // The number of the setting appears in the failure trace, counting from 0 for Alone.
    enum class Setting { Alone, AmongTriggers, OnABody };
    for (const Setting setting : {Setting::Alone, Setting::AmongTriggers, Setting::OnABody}) {
        PhysicsRig rig;
        engine::GameObject& box = rig.object("Box", {3.f, 1.f, -2.f});
        // Turned about all three axes, so the box's world-aligned bounds are larger than the box
        // itself. A query that stopped at those bounds would report spheres that do not reach the
        // surface.
        box.transform().setRotation(engine::quatFromEulerDegrees({30.f, 45.f, 15.f}));
        const bool trigger = setting == Setting::AmongTriggers;
        rig.collider<BoxCollider>(box, trigger).size = glm::vec3(2.f);
        if (setting != Setting::Alone) {
            // About 8.5 units from the box's centre, so no probe here reaches it and Box stays the
            // only name expected.
            engine::GameObject& far = rig.object("Far", {9.f, 1.f, 4.f}, &box.transform());
            rig.collider<SphereCollider>(far, trigger).radius = 0.5f;
        }
        if (setting == Setting::OnABody) rig.body(box, true);
        for (const Case& c : cases)
            for (const float off : {-0.01f, 0.01f}) {
                SCOPED_TRACE(std::string(c.where) + (off < 0 ? ", short of it" : ", past it") +
                             " (setting " + std::to_string(static_cast<int>(setting)) + ")");
                // The box has no scale, so distances worked out in its own frame hold unchanged in
                // the world.
                const glm::vec3 centre = box.transform().transformPoint(c.centre);
                // For the inside case the distance is 0, and 0 - 0.01 would give a negative
                // radius. It is clamped to 0, and a point inside the box must still be found,
                // which is why the next line expects a hit for both offsets there.
                const float radius = std::max(c.distance + off, 0.f);
                const bool reaches = off > 0 || c.distance == 0.f;
                EXPECT_EQ(names(Physics::of(rig.world).overlapSphere(centre, radius)),
                          reaches ? std::vector<std::string>{"Box"} : std::vector<std::string>{});
                EXPECT_EQ(Physics::of(rig.world).objectOverlapsSphere(box, centre, radius),
                          reaches);
            }
    }
}

// A body on layer 1 with solid children on layers 2 and 3: queries go by each child's own layer,
// the body's included, and see a child's layer changed after the frame's first query.
TEST_F(PhysicsTest, QueriesTakeABodysChildrenByTheirOwnLayers) {
    // The hub has a body but no collider of its own. Its parts cover x from 1.5 to 2.5 and from
    // 2.5 to 3.5, so a unit sphere at 2.5 reaches both and the mask alone decides which are found.
    engine::GameObject& hub = object("Hub");
    hub.layer = 1;
    body(hub, true);
    for (int layer : {2, 3}) {
        engine::GameObject& part =
            object("Part" + std::to_string(layer), glm::vec3(static_cast<float>(layer), 0.f, 0.f),
                   &hub.transform());
        part.layer = layer;
        collider<BoxCollider>(part);
    }
    struct Case {
        LayerMask mask;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {layers({2}), {"Part2"}},
        {layers({2, 3}), {"Part2", "Part3"}},
        {layers({1}), {}},  // the body's own layer holds no shape
        {layers({4}), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(Physics::of(world).overlapSphere(glm::vec3(2.5f, 0.f, 0.f), 1.f, c.mask)),
                  c.found);
        // At x = 2 the ray can only meet Part2, so it should hit exactly when the mask holds layer
        // 2.
        const bool hits = Physics::of(world).raycast(glm::vec3(2.f, 5.f, 0.f),
                                                     glm::vec3(0.f, -1.f, 0.f), 10.f, c.mask);
        EXPECT_EQ(hits, c.mask.contains(2)) << c.mask.bits;
    }
    // No frame is run after this, and queries have already been made with the old layer. The part
    // must be found under layer 4 and no longer under layer 3, so an answer based on layers
    // remembered from those queries would fail.
    world.scene().find("/Hub/Part3")->layer = 4;
    EXPECT_EQ(names(Physics::of(world).overlapSphere(glm::vec3(2.5f, 0.f, 0.f), 1.f, layers({4}))),
              (std::vector<std::string>{"Part3"}));
    EXPECT_TRUE(
        Physics::of(world).overlapSphere(glm::vec3(2.5f, 0.f, 0.f), 1.f, layers({3})).empty());
}

// A kinematic body of pieces in a row along x, each on a child object: a ball, a box, a capsule
// and a cone's hull. A sphere finds each piece it reaches once, whether or not a hull is among the
// pieces it reaches.
TEST_F(PhysicsTest, ASphereFindsTheBallsBoxesCapsulesAndHullsOfABody) {
    engine::GameObject& hub = object("Hub");
    body(hub, true);
    // The return type has to be written out: a lambda without it would return the object by value
    // and not the one in the scene.
    const auto piece = [&](const char* name, float x) -> engine::GameObject& {
        return object(name, glm::vec3(x, 0.f, 0.f), &hub.transform());
    };
    collider<SphereCollider>(piece("Ball", 0.f));
    collider<BoxCollider>(piece("Box", 2.f));
    collider<engine::CapsuleCollider>(piece("Capsule", 4.f));
    engine::MeshCollider& hull = piece("Hull", 6.f).addComponent<engine::MeshCollider>();
    hull.mesh = engine::MeshSource::named("cone");
    struct Case {
        float x, radius;
        std::vector<std::string> found;
    };
    // Ball, box and capsule each reach 0.5 either side of their centres along x. From x = 1 both
    // neighbours are 0.5 away, within a radius of 0.6. From x = 3 the radius 1.2 takes in box and
    // capsule only, while 3.2 spans from -0.2 to 6.2 and reaches all four. The first two cases
    // involve no hull and the next three do. A piece reported twice would appear twice in the list
    // and fail.
    const Case cases[] = {
        {1.f, 0.6f, {"Ball", "Box"}},
        {3.f, 1.2f, {"Box", "Capsule"}},
        {5.f, 0.9f, {"Capsule", "Hull"}},
        {3.f, 3.2f, {"Ball", "Box", "Capsule", "Hull"}},
        {6.f, 0.2f, {"Hull"}},
        {8.f, 0.5f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(Physics::of(world).overlapSphere(glm::vec3(c.x, 0.f, 0.f), c.radius)),
                  c.found)
            << "at x = " << c.x << ", radius " << c.radius;
}

// World bounds follow position, rotation, lossy scale and the collider's own centre and size.
struct BoundsCase {
    const char* name;
    // Adds the collider under test and hands back a reference to it, so the lambdas below spell
    // out their return type to avoid returning a copy.
    std::function<engine::Collider&(engine::GameObject&)> build;
    glm::vec3 min, max;
};

class BoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// The parent doubles everything below it, so the expected bounds are twice the local sizes. The
// object's position is given in world space, which keeps it at x = 10 in spite of the parent's
// place and scale. No frame is run, so the bounds must be right straight after the collider is set
// up.
TEST_P(BoundsTest, BoundsEncloseTheShape) {
    engine::GameObject& parent = object("Parent", glm::vec3(10.f, 0.f, 0.f));
    parent.transform().setLocalScale(glm::vec3(2.f));
    engine::GameObject& o = object("O", glm::vec3(10.f, 0.f, 0.f), &parent.transform());
    engine::Collider& c = GetParam().build(o);
    const engine::Bounds b = c.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], GetParam().min[i], 1e-4f) << GetParam().name << " min " << i;
        EXPECT_NEAR(b.max[i], GetParam().max[i], 1e-4f) << GetParam().name << " max " << i;
    }
}

// For the first box the half extents (0.5, 1, 1.5) double to (1, 2, 3) and the centre's offset of
// 0.5 becomes 1, giving x from 10 to 12. Turned by 90 degrees, its x and z extents change places.
// The sphere's largest scale is 3 * 2 = 6, which makes its radius 3 on every axis. The capsule's
// height of 4 doubles to 8, or 4 either way along z, the axis that direction 2 selects.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTest,
    ::testing::Values(BoundsCase{"box",
                                 [](engine::GameObject& o) -> engine::Collider& {
                                     auto& b = o.addComponent<BoxCollider>();
                                     b.size = glm::vec3(1.f, 2.f, 3.f);
                                     b.center = glm::vec3(0.5f, 0.f, 0.f);
                                     return b;
                                 },
                                 glm::vec3(10.f, -2.f, -3.f), glm::vec3(12.f, 2.f, 3.f)},
                      BoundsCase{"box turned 90 about y",
                                 [](engine::GameObject& o) -> engine::Collider& {
                                     o.transform().setLocalEulerAngles(glm::vec3(0.f, 90.f, 0.f));
                                     auto& b = o.addComponent<BoxCollider>();
                                     b.size = glm::vec3(1.f, 2.f, 3.f);
                                     return b;
                                 },
                                 glm::vec3(7.f, -2.f, -1.f), glm::vec3(13.f, 2.f, 1.f)},
                      BoundsCase{"sphere",
                                 [](engine::GameObject& o) -> engine::Collider& {
                                     o.transform().setLocalScale(
                                         glm::vec3(1.f, 3.f, 1.f));  // the largest axis counts
                                     return o.addComponent<SphereCollider>();
                                 },
                                 glm::vec3(7.f, -3.f, -3.f), glm::vec3(13.f, 3.f, 3.f)},
                      BoundsCase{"capsule along z",
                                 [](engine::GameObject& o) -> engine::Collider& {
                                     auto& c = o.addComponent<engine::CapsuleCollider>();
                                     c.direction = 2;
                                     c.height = 4.f;
                                     return c;
                                 },
                                 glm::vec3(9.f, -1.f, -4.f), glm::vec3(11.f, 1.f, 4.f)},
                      BoundsCase{"mesh cylinder",
                                 [](engine::GameObject& o) -> engine::Collider& {
                                     auto& m = o.addComponent<engine::MeshCollider>();
                                     m.mesh = engine::MeshSource::named("cylinder");
                                     return m;
                                 },
                                 glm::vec3(9.f, -2.f, -1.f), glm::vec3(11.f, 2.f, 1.f)}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) {
        // Test names may hold only letters, digits and underscores, so "capsule along z" becomes
        // "capsule_along_z". The change is made on a copy, leaving the text used in failure
        // messages as written.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The box covers y from 0.5 to 1.5, so a point at x = 3 is brought back to its face at 0.5, and a
// point already inside comes back unchanged. Both are compared exactly. The capsule keeps its
// default size, whose top is at y = 1, and there a small rounding error is allowed.
TEST_F(PhysicsTest, ClosestPointIsOnTheSurfaceOrThePointItself) {
    engine::GameObject& o = object("O", glm::vec3(0.f, 1.f, 0.f));
    auto& box = collider<BoxCollider>(o);
    EXPECT_EQ(box.closestPoint(glm::vec3(3.f, 1.f, 0.f)), glm::vec3(0.5f, 1.f, 0.f));
    EXPECT_EQ(box.closestPoint(glm::vec3(0.1f, 1.2f, 0.f)), glm::vec3(0.1f, 1.2f, 0.f));
    engine::GameObject& s = object("S");
    auto& capsule = collider<engine::CapsuleCollider>(s);
    const glm::vec3 p = capsule.closestPoint(glm::vec3(0.f, 5.f, 0.f));
    EXPECT_NEAR(p.y, 1.f, 1e-5f);
}

}  // namespace
