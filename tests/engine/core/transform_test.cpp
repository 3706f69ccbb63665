/*
 * Checks that world values a transform has already handed out are derived again once it or an
 * ancestor changes. Each parameterized case builds the same small hierarchy, reads it so that the
 * values are remembered, applies one change, then compares the four transforms with copies built
 * from their current local values. The read has to come before the change, or nothing stale could
 * show. A copy goes through the same derivation as the transform it checks, so a separate test
 * pins the arithmetic to known numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "support/expect_near.h"

namespace transform_test {
namespace {

using engine::Transform;

// A root, a child and a grandchild, turned and scaled so that every world value depends on the
// whole chain.
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* other;  // a second root to move things under
};

// The pointers are taken while more objects are still being created, so this relies on a transform
// keeping its address as the scene grows. They belong to the scene and must not outlive it.
Chain makeChain(engine::Scene& scene) {
    Chain c{};
    c.root = &scene.createObject("Root").transform();
    c.mid = &scene.createObject("Mid", c.root).transform();
    c.leaf = &scene.createObject("Leaf", c.mid).transform();
    c.other = &scene.createObject("Other").transform();
    c.root->setLocalPosition({1.f, 2.f, 3.f});
    c.root->setLocalEulerAngles({0.f, 90.f, 0.f});
    // With the root at (1, 2, 3) turned 90 degrees about Y, local +Z points along world +X, so mid
    // starts at world (3, 2, 3).
    c.mid->setLocalPosition({0.f, 0.f, 2.f});
    c.mid->setLocalScale({2.f, 2.f, 2.f});
    c.mid->setLocalEulerAngles({30.f, 0.f, 0.f});
    c.leaf->setLocalPosition({0.5f, 1.f, 0.f});
    c.other->setLocalPosition({-4.f, 0.f, 0.f});
    c.other->setLocalEulerAngles({0.f, 0.f, 45.f});
    return c;
}

// Called for its side effect: asking for the position and the inverse matrix makes each transform
// derive its world values, and the results are thrown away.
void readAll(const Chain& c) {
    for (Transform* t : {c.root, c.mid, c.leaf, c.other}) {
        (void)t->position();
        (void)t->worldToLocalMatrix();
    }
}

// A transform built afresh with the same local values under the same (fresh) parent: its world
// values are derived from nothing remembered.
Transform& freshCopy(engine::Scene& scene, const Transform& t) {
    // Ancestors are copied first, up to a transform without a parent, so a copy of the untouched
    // leaf adds three objects to the scene. Only local values and parent links are read from the
    // original, which leaves its remembered world values as the change left them.
    Transform* parent = t.parent() ? &freshCopy(scene, *t.parent()) : nullptr;
    Transform& copy = scene.createObject("Copy", parent).transform();
    copy.setLocalPosition(t.localPosition());
    copy.setLocalRotation(t.localRotation());
    copy.setLocalScale(t.localScale());
    return copy;
}

// Within rounding: the copy's rotation is normalized once more when it is set.
void expectSameWorld(const Transform& t, const Transform& fresh) {
    using testing_support::expectNear;
    expectNear(t.position(), fresh.position());
    expectNear(t.rotation(), fresh.rotation());
    expectNear(t.lossyScale(), fresh.lossyScale());
    // glm indexes a matrix by column, so each pass compares one four-component column of both
    // matrices.
    for (int col = 0; col < 4; ++col) {
        expectNear(t.localToWorldMatrix()[col], fresh.localToWorldMatrix()[col]);
        expectNear(t.worldToLocalMatrix()[col], fresh.worldToLocalMatrix()[col]);
    }
}

struct Change {
    // Also becomes the suffix of the generated test name, so it must be unique in the list and
    // hold only letters, digits and underscores.
    const char* name;
    // The chain is const but the transforms it points to are not, so a change can still modify
    // them.
    std::function<void(const Chain&)> apply;
};

// GoogleTest finds this through the namespace of Change and prints the name in failure messages;
// without it the parameter would show up as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class TransformWorldTest : public ::testing::TestWithParam<Change> {};

// Every world value was read (and so remembered) before the change; afterwards each transform of
// the chain must read what a freshly built copy of it reads.
TEST_P(TransformWorldTest, WorldValuesFollowEveryChangeOfTheTransformOrAnAncestor) {
    engine::World world;
    const Chain c = makeChain(world.scene());
    readAll(c);
    GetParam().apply(c);
    for (Transform* t : {c.root, c.mid, c.leaf, c.other}) {
        SCOPED_TRACE(t->gameObject().name);
        // The copy is built after the change, from the local values as they now stand. What is
        // compared is therefore whether world and local values agree, whichever of the two the
        // change set directly.
        expectSameWorld(*t, freshCopy(world.scene(), *t));
    }
}

// To cover another kind of change, add an entry here. The first read is already done when a lambda
// runs, so a lambda calls readAll itself only where two changes need a read between them.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformWorldTest,
    ::testing::Values(Change{"RootLocalPosition",
                             [](const Chain& c) {
                                 c.root->setLocalPosition({5, 0, 0});
                             }},
                      Change{"RootLocalRotation",
                             [](const Chain& c) {
                                 // angleAxis takes radians, so this is about 40 degrees, while the
                                 // Euler angle setters take degrees.
                                 c.root->setLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1)));
                             }},
                      Change{"MidLocalScale",
                             [](const Chain& c) {
                                 c.mid->setLocalScale({1, 3, 1});
                             }},
                      Change{"MidLocalEulerAngles",
                             [](const Chain& c) {
                                 c.mid->setLocalEulerAngles({0, 0, 60});
                             }},
                      Change{"RootWorldPosition",
                             [](const Chain& c) {
                                 c.root->setPosition({0, 9, 0});
                             }},
                      Change{"MidWorldPosition",
                             [](const Chain& c) {
                                 // A world position has to be turned into a local one through the
                                 // parent: (3, 3, 3) less the root's (1, 2, 3) is (2, 1, 0), which
                                 // the root's quarter turn undone makes local (0, 1, 2).
                                 c.mid->setPosition({3, 3, 3});
                             }},
                      Change{"MidWorldRotation",
                             [](const Chain& c) {
                                 c.mid->setRotation(glm::angleAxis(1.f, glm::vec3(1, 0, 0)));
                             }},
                      Change{"MidEulerAngles",
                             [](const Chain& c) {
                                 c.mid->setEulerAngles({10, 20, 30});
                             }},
                      Change{"RootRotate",
                             [](const Chain& c) {
                                 c.root->rotate({0, 45, 0});
                             }},
                      Change{"RootTranslate",
                             [](const Chain& c) {
                                 c.root->translate({0, -1, 0});
                             }},
                      Change{"MidLookAt",
                             [](const Chain& c) {
                                 c.mid->lookAt({10, 0, 10});
                             }},
                      Change{"LeafToOtherKeepingWorld",
                             [](const Chain& c) {
                                 c.leaf->setParent(c.other);
                                 // Moving the new parent after the switch shows that the leaf now
                                 // follows it.
                                 c.other->setLocalPosition({0, 5, 0});
                             }},
                      Change{"LeafToOtherKeepingLocalOnly",
                             [](const Chain& c) { c.leaf->setParent(c.other, false); }},
                      Change{"LeafToOtherKeepingLocal",
                             [](const Chain& c) {
                                 c.leaf->setParent(c.other, false);
                                 c.other->setLocalPosition({0, 5, 0});
                             }},
                      Change{"MidToTheRootThenOldParentMoves",
                             [](const Chain& c) {
                                 c.mid->setParent(nullptr);
                                 // Mid no longer hangs under the root, so this move must leave it
                                 // and the leaf where they are.
                                 c.root->setLocalPosition({7, 7, 7});
                             }},
                      // The new parent is itself waiting to be derived again when the leaf joins
                      // it: a later move of that parent must still reach the leaf.
                      Change{"LeafUnderAParentMovedUnread",
                             [](const Chain& c) {
                                 c.other->setLocalPosition({2, 0, 0});
                                 c.leaf->setParent(c.other, false);
                                 // Brings both the new parent and the leaf up to date, so the move
                                 // that follows has remembered values to make stale.
                                 readAll(c);
                                 c.other->setLocalPosition({0, 0, 8});
                             }},
                      Change{"OtherUnderLeaf",
                             [](const Chain& c) {
                                 // Makes one chain four deep, root to mid to leaf to other, so the
                                 // scaling below has to reach a transform three levels down that
                                 // was attached late.
                                 c.other->setParent(c.leaf);
                                 readAll(c);
                                 c.root->setLocalScale({0.5f, 0.5f, 0.5f});
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(TransformWorldTest, ChildWorldPositionAndRotationComposeTheChain) {
    // Known values, so that "the same as a fresh copy" is not true of a wrong derivation.
    engine::World world;
    Transform& parent = world.scene().createObject("P").transform();
    Transform& child = world.scene().createObject("C", &parent).transform();
    parent.setLocalPosition({1, 0, 0});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0) and
    // moved by the parent's (1, 0, 0), giving (3, 0, 0).
    const glm::vec3 p = child.position();
    EXPECT_NEAR(p.x, 3.f, 1e-5f);
    EXPECT_NEAR(p.y, 0.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(child.forward() - glm::vec3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_EQ(child.lossyScale(), glm::vec3(2.f));

    // The child's position has been read by now, so the parent's move must make it derive again:
    // without the offset of 1 it lands at (2, 0, 0).
    parent.setLocalPosition({0, 0, 0});
    const glm::vec3 moved = child.position();
    EXPECT_NEAR(moved.x, 2.f, 1e-5f);
    // A transform's own world position is the origin of its local space, so the inverse has to
    // give zero, and only does if it too follows the move.
    const glm::vec3 back = child.inverseTransformPoint(moved);
    EXPECT_NEAR(glm::length(back), 0.f, 1e-5f);
}

}  // namespace
}  // namespace transform_test
