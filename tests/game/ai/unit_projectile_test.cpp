/*
 * Flies homing projectiles at a target and checks the whole flight: approach, single hit, impact
 * effect, linger and removal. Each test launches from a chosen distance and steps frames, reading
 * the target's health for the hit and a Ref to the projectile for its end. A projectile covers 4
 * units per second and hits once it is less than 1 unit away, which is where the expected times
 * come from.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "game/ai/bullet.h"
#include "game/ai/entity_status.h"
#include "support/game_rig.h"

namespace unit_projectile_test {
namespace {

using game::AISystem::Bullet;
using game::AISystem::EntityStatus;
constexpr float kDt = 1.f / 60.f;

// A target standing on the x axis and homing projectiles made from the game's prefab.
struct UnitProjectileTest : ::testing::Test {
    engine::World world;
    engine::GameObject& targetObject = world.scene().createObject("Target");
    EntityStatus& status = targetObject.addComponent<EntityStatus>();

    void SetUp() override {
        targetObject.transform().setPosition({9.f, 0.f, 0.f});
        world.frame(0.f);
    }

    // Aims the projectile with 20 damage, so one hit takes the target from 100 to 80 and a second
    // would show as 60. The returned Ref tests false once the object is gone, which lets tests
    // watch for removal without holding a dangling pointer. `aim` may be null.
    engine::Ref<engine::GameObject> launch(glm::vec3 from, engine::Transform* aim) {
        engine::ObjectTemplate t;
        t.prefab =
            engine::AssetCache::of(world).get<engine::Prefab>("prefabs/ai/homing_projectile.json");
        engine::GameObject& shot =
            engine::instantiate(world.scene(), t, from, glm::quat(1.f, 0.f, 0.f, 0.f));
        shot.getComponent<Bullet>()->init(aim, 20.f);
        return engine::Ref<engine::GameObject>(&shot);
    }
    // Effects are recognised by object name, so renaming the effect object makes this count 0.
    int effects() {
        int n = 0;
        for (auto& o : world.scene().objects())
            n += o->name == "ImpactEffect" && o->isAlive() && !o->isDestroyPending();
        return n;
    }
};

TEST_F(UnitProjectileTest, HitsAfterAboutTwoSecondsDamagesOnceAndGoesASecondLater) {
    auto shot = launch({0.f, 0.f, 0.f}, &targetObject.transform());
    // 8 units to cover at 4 per second before the distance drops below 1.
    int frames = 0;
    // The limit of 600 frames, 10 s, ends the loop if the projectile never hits; the time check
    // below then fails.
    while (status.health == 100.f && frames < 600) {
        world.frame(kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.f, 2 * kDt);
    EXPECT_FLOAT_EQ(status.health, 80.f);
    EXPECT_EQ(effects(), 1);
    const glm::vec3 restingAt = shot->transform().position();

    // The linger lasts 1 s. This stops two frames short of it, and the three frames below carry
    // the projectile just past its end.
    game_rig::runFor(world, 1.f - 2 * kDt);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->transform().position(), restingAt);  // lingers where it hit
    testing_support::runFrames(world, 3);
    EXPECT_FALSE(shot);
    EXPECT_FLOAT_EQ(status.health, 80.f);
}

TEST_F(UnitProjectileTest, LaunchedWithinOneUnitHitsInItsFirstFrame) {
    // Starting at 8.5 leaves 0.5 to the target at 9, already under the hit distance of 1.
    launch({8.5f, 0.f, 0.f}, &targetObject.transform());
    world.frame(kDt);
    EXPECT_FLOAT_EQ(status.health, 80.f);
}

TEST_F(UnitProjectileTest, AnInvulnerableTargetGetsTheEffectButKeepsItsHealth) {
    status.isInvulnerable = true;
    launch({8.5f, 0.f, 0.f}, &targetObject.transform());
    world.frame(kDt);
    EXPECT_FLOAT_EQ(status.health, 100.f);
    EXPECT_EQ(effects(), 1);
}

TEST_F(UnitProjectileTest, WithoutATargetItRemovesItselfInItsFirstFrame) {
    auto shot = launch({0.f, 0.f, 0.f}, nullptr);
    world.frame(kDt);
    EXPECT_FALSE(shot);
    EXPECT_EQ(effects(), 0);
}

TEST_F(UnitProjectileTest, FollowsATargetItCannotCatchUntilTheTargetIsGone) {
    auto shot = launch({0.f, 0.f, 0.f}, &targetObject.transform());
    // The target flees at 6 per second against the projectile's 4, so the gap grows: after 120
    // frames the target is at 9 + 12 = 21 and the projectile near 8.
    for (int i = 0; i < 120; ++i) {
        targetObject.transform().translate({6.f * kDt, 0.f, 0.f});
        world.frame(kDt);
    }
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->transform().position().x, 8.f, 0.1f);  // 2 s at 4 per second
    EXPECT_FLOAT_EQ(status.health, 100.f);

    world.scene().destroy(targetObject);
    world.frame(kDt);
    world.frame(kDt);
    EXPECT_FALSE(shot);
}

// A projectile removed while it lingers hands its flight on to the next one: that one must start
// from the top, flying, not resume the linger it left.
TEST_F(UnitProjectileTest, AProjectileAfterOneRemovedMidFlightFliesFromTheStart) {
    engine::GameObject& near = world.scene().createObject("Near");
    near.addComponent<EntityStatus>();
    near.transform().setPosition({0.f, 0.f, 5.f});
    auto first = launch({0.f, 0.f, 4.5f}, &near.transform());
    game_rig::runFor(world, 0.5f);  // hit at once, now lingering
    ASSERT_TRUE(first);
    // Only about half of the 1 s linger has passed, so it is the loss of the target, not the end
    // of the linger, that removes the projectile here.
    world.scene().destroy(near);
    testing_support::runFrames(world, 2);
    ASSERT_FALSE(first);

    auto second = launch({0.f, 0.f, 0.f}, &targetObject.transform());
    int frames = 0;
    // Checking `second` as well ends the loop if the projectile vanishes before it hits, which
    // leaves health at 100 and fails the last check.
    while (status.health == 100.f && second && frames < 600) {
        world.frame(kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.f, 2 * kDt);
    EXPECT_FLOAT_EQ(status.health, 80.f);
}

}  // namespace
}  // namespace unit_projectile_test
