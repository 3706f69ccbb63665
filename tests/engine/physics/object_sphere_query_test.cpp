#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using namespace physics_test;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::SphereCollider;

// What the targeted query must agree with: the full sphere query, then a look for the object.
bool foundByFullQuery(const GameObject& object, const glm::vec3& centre, float radius,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    for (engine::Collider* c :
         Physics::of(object.world()).overlapSphere(centre, radius, mask, triggers))
        if (&c->gameObject() == &object) return true;
    return false;
}

struct Target {
    const char* name;
    int layer;
    std::function<void(PhysicsRig&, GameObject&)> build;
};

// Each kind of thing a unit may be asked about: scenery, triggers alone and in groups, bodies of
// one shape and of several (some on child objects), hull meshes, disabled colliders and an
// object whose only collider is on its child. Each stands at the origin of its own world.
const std::vector<Target>& targets() {
    static const std::vector<Target> list = {
        {"turned box", 3,
         [](PhysicsRig& r, GameObject& o) {
             o.transform().setRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 2, 0))));
             r.collider<BoxCollider>(o).size = {1.f, 0.6f, 2.f};
         }},
        {"trigger ball", 4,
         [](PhysicsRig& r, GameObject& o) { r.collider<SphereCollider>(o, true).radius = 0.7f; }},
        {"three trigger balls", 4,
         [](PhysicsRig& r, GameObject& o) {
             for (float x : {-1.f, 0.f, 1.f}) {
                 auto& s = r.collider<SphereCollider>(o, true);
                 s.center = {x, 0.f, 0.f};
                 s.radius = 0.3f;
             }
         }},
        {"falling capsule", 5,
         [](PhysicsRig& r, GameObject& o) {
             o.transform().setPosition({0.f, 0.5f, 0.f});
             r.collider<CapsuleCollider>(o);
             r.body(o);
             GameObject& floor = r.object("Floor", {0.f, -1.5f, 0.f});
             r.collider<BoxCollider>(floor).size = {10.f, 1.f, 10.f};
         }},
        {"body with a trigger and an arm", 6,
         [](PhysicsRig& r, GameObject& o) {
             r.collider<BoxCollider>(o);
             auto& sensor = r.collider<SphereCollider>(o, true);
             sensor.center = {0.f, 0.f, 1.2f};
             sensor.radius = 0.4f;
             GameObject& arm = r.object("Arm", {1.5f, 0.f, 0.f}, &o.transform());
             arm.layer = 6;
             r.collider<BoxCollider>(arm).size = {2.f, 0.3f, 0.3f};
             r.body(o, true);
         }},
        {"two shapes on a kinematic body", 7,
         [](PhysicsRig& r, GameObject& o) {
             r.collider<BoxCollider>(o).center = {-0.8f, 0.f, 0.f};
             r.collider<SphereCollider>(o).center = {0.8f, 0.f, 0.f};
             r.body(o, true);
         }},
        {"hull", 8,
         [](PhysicsRig&, GameObject& o) {
             o.addComponent<engine::MeshCollider>().mesh = engine::MeshSource::named("cone");
         }},
        {"disabled box", 3,
         [](PhysicsRig& r, GameObject& o) { r.collider<BoxCollider>(o).setEnabled(false); }},
        {"collider on a child only", 3,
         [](PhysicsRig& r, GameObject& o) {
             GameObject& child = r.object("Child", {0.5f, 0.f, 0.f}, &o.transform());
             child.layer = 3;
             r.collider<BoxCollider>(child);
         }},
    };
    return list;
}

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

struct Probe {
    LayerMask mask;
    QueryTriggerInteraction triggers;
};

class ObjectSphereQueryTest : public ::testing::TestWithParam<Target> {};

// Probes on a grid around the target, with radii that land on, inside and just off its surfaces,
// over layer masks that include or leave out its layer, with triggers seen and ignored; checked
// as built and again once the bodies have moved and come to rest.
TEST_P(ObjectSphereQueryTest, AnswersAsTheFullSphereQueryDoes) {
    const Target& target = GetParam();
    PhysicsRig rig;
    GameObject& object = rig.object(target.name);
    object.layer = target.layer;
    GameObject& bystander = rig.object("Bystander", {0.3f, 0.2f, 0.1f});
    bystander.layer = target.layer;
    rig.collider<BoxCollider>(bystander).size = glm::vec3(0.5f);
    target.build(rig, object);

    const Probe probes[] = {
        {LayerMask::all(), QueryTriggerInteraction::Collide},
        {LayerMask::all(), QueryTriggerInteraction::Ignore},
        {LayerMask{1u << target.layer}, QueryTriggerInteraction::Collide},
        {LayerMask{~(1u << target.layer)}, QueryTriggerInteraction::Collide},
    };
    const float radii[] = {0.f, 0.25f, 1.f, 2.f};
    int hits = 0, misses = 0;
    std::vector<std::string> disagreements;
    const auto sweep = [&](const char* when) {
        for (float y : {-0.6f, 0.f, 0.9f})
            for (float x = -3.f; x <= 3.f; x += 0.5f)
                for (float z = -3.f; z <= 3.f; z += 0.5f)
                    for (float radius : radii)
                        for (const Probe& p : probes) {
                            const glm::vec3 centre(x, y, z);
                            const bool full =
                                foundByFullQuery(object, centre, radius, p.mask, p.triggers);
                            const bool targeted = Physics::of(object.world())
                                                      .objectOverlapsSphere(object, centre, radius,
                                                                            p.mask, p.triggers);
                            (full ? hits : misses) += 1;
                            if (full != targeted)
                                disagreements.push_back(
                                    std::string(when) + " at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ", " + std::to_string(z) + ") radius " +
                                    std::to_string(radius) + ": full query " +
                                    (full ? "finds" : "misses") + " it");
                        }
    };
    sweep("as built");
    rig.steps(120);
    sweep("after two seconds");
    EXPECT_TRUE(disagreements.empty())
        << disagreements.size() << " disagreements, first " << disagreements.front();
    const bool neverFound = target.name == std::string("disabled box") ||
                            target.name == std::string("collider on a child only");
    EXPECT_EQ(hits == 0, neverFound);
    EXPECT_GT(misses, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObjectSphereQueryTest, ::testing::ValuesIn(targets()),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A probe's surface a hair short of or off a shape's side, alone and as one of a body's two
// shapes. Bullet counts a gap up to its contact threshold against a box or a capsule (none for a
// probe of no radius) and none against a ball; within a body's compound it tries a shape only
// when their boxes meet, which a gap along an axis keeps apart. The object query answers as the
// full one does.
TEST_F(PhysicsTest, ObjectSphereQueryAgreesAtAHairsBreadthFromTheSurface) {
    struct Shape {
        const char* name;
        std::function<void(GameObject&)> add;  // a shape whose side is at x = 0.5
        bool countsAGap;
    };
    const Shape shapes[] = {
        {"box", [this](GameObject& o) { collider<BoxCollider>(o); }, true},
        {"capsule", [this](GameObject& o) { collider<CapsuleCollider>(o); }, true},
        {"ball", [this](GameObject& o) { collider<SphereCollider>(o); }, false},
    };
    float z = 0.f;
    for (const Shape& shape : shapes)
        for (const bool onBody : {false, true}) {
            GameObject& o =
                object(std::string(shape.name) + (onBody ? " on a body" : ""), {0.f, 0.f, z});
            shape.add(o);
            if (onBody) {
                collider<SphereCollider>(o).center = {-1.f, 0.f, 0.f};
                body(o, true);
            }
            for (const float radius : {0.f, 0.5f})
                for (const float gap : {-5e-5f, 5e-5f, 3e-4f}) {
                    SCOPED_TRACE(o.name + ", radius " + std::to_string(radius) + ", gap " +
                                 std::to_string(gap));
                    const glm::vec3 centre(0.5f + radius + gap, 0.f, z);
                    const bool expected =
                        gap < 0.f || (gap < 1e-4f && radius > 0.f && shape.countsAGap && !onBody);
                    EXPECT_EQ(foundByFullQuery(o, centre, radius, LayerMask::all(),
                                               QueryTriggerInteraction::Collide),
                              expected);
                    EXPECT_EQ(Physics::of(world).objectOverlapsSphere(o, centre, radius), expected);
                }
            z += 10.f;
        }
}

TEST_F(PhysicsTest, ObjectSphereQueryFindsNothingWithABadRadius) {
    GameObject& o = object("Box");
    collider<BoxCollider>(o);
    EXPECT_TRUE(Physics::of(world).objectOverlapsSphere(o, glm::vec3(0.f), 0.f));
    EXPECT_FALSE(Physics::of(world).objectOverlapsSphere(o, glm::vec3(0.f), -1.f));
    EXPECT_FALSE(Physics::of(world).objectOverlapsSphere(o, glm::vec3(0.f), std::nanf("")));
}

}  // namespace
