/*
 * Checks how a unit's vision picks, keeps and loses a target. The fixture sets up the vision and a
 * listener for lost targets, and tests add spheres and walls, then step the world past the
 * periodic check. Picking and keeping follow different rules: a new target must lie inside the
 * cone, while one within attack range is kept even behind the unit, as long as no wall hides it.
 * The lost count carries over from check to check, so tests compare it with the number of checks
 * run so far.
 */
#include "game/ai/ai_vision.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "support/game_rig.h"

namespace {

using game::AISystem::AIVision;
constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 9;

// A component on the unit itself, so it lives in the same world as the vision that calls it.
struct LostCounter : engine::Component {
    int lost = 0;
    void onLost() { ++lost; }
};

// A unit at the origin looking along +z: sees 10 units within a 90-degree cone, attacks within 3.
// Candidates are small spheres on the target layer; walls are boxes on the obstruction layer.
struct AIVisionTest : ::testing::Test {
    engine::World world;
    engine::GameObject& unit = world.scene().createObject("Unit");
    AIVision& vision = unit.addComponent<AIVision>();
    LostCounter& counter = unit.addComponent<LostCounter>();

    void SetUp() override {
        vision.visionRadius = 10.f;
        vision.visionAngle = 90.f;
        vision.attackRange = 3.f;
        // The masks hold one bit per layer, not the layer number: layer 8 becomes 256 and layer 9
        // becomes 512.
        vision.targetMask.bits = 1u << kTargetLayer;
        vision.obstructionMask.bits = 1u << kWallLayer;
        vision.priority = "Hero";
        vision.onTargetLost.subscribe<&LostCounter::onLost>(&counter);
        world.frame(0.f);
    }

    engine::GameObject& candidate(const std::string& name, glm::vec3 at,
                                  const std::string& tag = "Untagged") {
        engine::GameObject& o = world.scene().createObject(name);
        o.tag = tag;
        o.layer = kTargetLayer;
        o.transform().setPosition(at);
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        return o;
    }
    engine::GameObject& wall(glm::vec3 at) {
        engine::GameObject& o = world.scene().createObject("Wall");
        o.layer = kWallLayer;
        o.transform().setPosition(at);
        // Wide and thin: a wall at z = 3 covers x from -2 to 2 but only z from 2.9 to 3.1, so it
        // fits between the unit and a candidate without touching either.
        o.addComponent<engine::BoxCollider>().size = {4.f, 2.f, 0.2f};
        return o;
    }
    // Runs to just after the next vision check.
    void check() { game_rig::runFor(world, 0.3f); }
    // Needs both the flag and the pointer, so a detection of some other object does not pass.
    bool sees(const engine::GameObject& o) const {
        return vision.targetDetected && vision.recentTarget.get() == &o.transform();
    }
};

TEST_F(AIVisionTest, WithNothingAroundEveryCheckReportsTheTargetLost) {
    game_rig::runFor(world, 0.25f);
    EXPECT_EQ(counter.lost, 0);  // the first check comes 0.3 s after start
    // Brings the total to 0.9 s, enough for the checks at 0.3, 0.6 and 0.9. Each reports a loss,
    // though no target was ever held.
    game_rig::runFor(world, 0.65f);
    EXPECT_EQ(counter.lost, 3);
    EXPECT_FALSE(vision.targetDetected);
    EXPECT_FALSE(vision.recentTarget);
}

TEST_F(AIVisionTest, PicksOnlyInsideTheConeButKeepsATargetItTurnsAwayFrom) {
    engine::GameObject& behind = candidate("Behind", {0.f, 0.f, -5.f});
    check();
    EXPECT_FALSE(vision.targetDetected);

    // About 27 degrees off the axis and 2.2 units away: inside the cone, and also within attack
    // range, which the turn below relies on.
    engine::GameObject& ahead = candidate("Ahead", {1.f, 0.f, 2.f});
    world.scene().destroy(behind);
    check();
    EXPECT_TRUE(sees(ahead));

    // Turned round, the target is behind the unit but still within attack range and in sight.
    unit.transform().setEulerAngles({0.f, 180.f, 0.f});
    check();
    EXPECT_TRUE(sees(ahead));
    // The second check counts as a loss even though it ended with a target found; the third kept
    // its target and adds nothing.
    EXPECT_EQ(counter.lost, 2);  // only the two checks that started without a target
}

TEST_F(AIVisionTest, ObstructionsBlockPickingAndMakeAKeptTargetLost) {
    engine::GameObject& blocked = candidate("Blocked", {0.f, 0.f, 6.f});
    engine::GameObject& firstWall = wall({0.f, 0.f, 3.f});
    check();
    EXPECT_FALSE(vision.targetDetected);

    world.scene().destroy(firstWall);
    check();
    EXPECT_TRUE(sees(blocked));

    // Walk up to attack range, then a wall comes between.
    blocked.transform().setPosition({0.f, 0.f, 2.5f});
    check();
    EXPECT_TRUE(sees(blocked));
    // Read only now because the earlier checks without a target have already added to it.
    const int lostBefore = counter.lost;
    // The wall spans z 1.1 to 1.3, in front of the sphere, whose near side is at 2.0. Being within
    // attack range does not save a target that is hidden.
    wall({0.f, 0.f, 1.2f});
    check();
    EXPECT_FALSE(vision.targetDetected);
    EXPECT_FALSE(vision.recentTarget);
    EXPECT_EQ(counter.lost, lostBefore + 1);
}

// All four candidates lie inside the cone. The hero is neither the nearest nor the first created,
// so only its tag can explain the choice.
TEST_F(AIVisionTest, TheTaggedCandidateWinsAndRejectedCandidatesAreNeverChosen) {
    candidate("A", {-1.f, 0.f, 4.f});
    engine::GameObject& hero = candidate("Hero", {0.f, 0.f, 5.f}, "Hero");
    engine::GameObject& rejected = candidate("Rejected", {1.f, 0.f, 6.f}, "Hero");
    candidate("B", {2.f, 0.f, 7.f});
    // Returning false turns a candidate down, and this outweighs the tag: the rejected one is
    // tagged Hero too.
    vision.onEntityCheck.subscribe(
        this, [&](engine::Transform* t) { return t != &rejected.transform(); });
    check();
    EXPECT_TRUE(sees(hero));

    // Without any acceptable tagged candidate the first acceptable one in the engine's order wins.
    world.scene().destroy(hero);
    check();
    ASSERT_TRUE(vision.targetDetected);
    // Either A or B may win, so the test leaves open which and only rules out the rejected one.
    EXPECT_NE(vision.recentTarget.get(), &rejected.transform());
    EXPECT_NE(vision.recentTarget.get(), nullptr);
}

TEST_F(AIVisionTest, AVisionAngleOfZeroNeverAcceptsATarget) {
    vision.visionAngle = 0.f;
    // Exactly on the axis, so its angle is 0. Even a candidate right at the limit must not pass.
    candidate("StraightAhead", {0.f, 0.f, 4.f});
    check();
    check();
    EXPECT_FALSE(vision.targetDetected);
}

TEST_F(AIVisionTest, TargetCloseCountsOnlyCollidersOnTheObjectItself) {
    engine::GameObject& near = candidate("Near", {0.f, 0.f, 2.f});
    engine::GameObject& parent = world.scene().createObject("Parent");
    parent.transform().setPosition({0.f, 0.f, -2.f});
    engine::GameObject& child = world.scene().createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0.f, 0.f, 0.f});
    // Parent and child share one position, 2 units behind the unit, and only the child has a
    // collider. The child counts as close and the parent does not, so a child's collider is not
    // credited to its parent. Facing plays no part.
    child.addComponent<engine::SphereCollider>();
    // Within the vision radius of 10 but beyond the attack range of 3, which is the distance that
    // decides here.
    engine::GameObject& far = candidate("Far", {0.f, 0.f, 8.f});
    world.frame(1.f / 60.f);

    EXPECT_TRUE(vision.isTargetClose(&near.transform()));
    EXPECT_FALSE(vision.isTargetClose(&parent.transform()));
    EXPECT_TRUE(vision.isTargetClose(&child.transform()));
    EXPECT_FALSE(vision.isTargetClose(&far.transform()));
    EXPECT_FALSE(vision.isTargetClose(nullptr));
}

}  // namespace
