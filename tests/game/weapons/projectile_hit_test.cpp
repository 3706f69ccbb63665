/*
 * Fires projectiles at a castle-tagged trigger box and checks the damage, the projectile's end and
 * the effect it leaves behind. Each test starts from the same small scene; helpers launch a shot,
 * advance the world in equal slices and collect the live effects. Shots fly straight without
 * gravity, so after n steps a shot is at x = 0.2 * n, and the tests count steps to place it
 * before, inside or beyond the box.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/physics/box_collider.h"
#include "game/core/game_manager.h"
#include "game/player/health.h"
#include "game/resources/game_settings_data.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/bullet.h"
#include "support/test_support.h"

namespace {

// A castle volume on the x axis and projectiles made from the game's projectile prefab, launched
// along x as a turret launches them.
struct ProjectileHitTest : ::testing::Test {
    testing_support::LogCapture log;
    engine::World world;
    engine::GameObject* castle = nullptr;
    game::Health* health = nullptr;

    void SetUp() override {
        engine::Scene& s = world.scene();
        s.createObject("Managers").addComponent<game::GameManager>().gameSettings =
            std::make_shared<game::GameSettingsData>();
        s.createObject("Projectiles").tag = "Projectiles";
        castle = &s.createObject("Castle");
        castle->tag = "Castle";
        castle->transform().setPosition({5.f, 0.f, 0.f});
        auto& volume = castle->addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // Centred at x = 5 and 2 wide, the box spans x from 4 to 6 and y from -2 to 2, so a shot
        // at height 1 meets its near face.
        volume.size = {2.f, 4.f, 2.f};
        health = &castle->addComponent<game::Health>();
        health->useHPBar = false;
        // A frame of zero length runs the world once over the new objects without advancing time.
        world.frame(0.f);
    }

    engine::GameObject& fire(int damage, const std::string& targetTag) {
        engine::ObjectTemplate t;
        t.prefab = engine::AssetCache::of(world).get<engine::Prefab>("prefabs/projectile.json");
        engine::GameObject& shot =
            engine::instantiate(world.scene(), t, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        shot.getComponent<game::Bullet>()->Initialize(damage, targetTag);
        auto& motion = *shot.getComponent<game::BallisticMotion>();
        // With gravity 0 and speed modifier 1 the impulse of 10 is the plain speed along x, and
        // the height stays at 1 for the whole flight.
        motion.Initialize({0.f, 1.f, 0.f}, 0.f, 1.f);
        motion.AddImpulse({10.f, 0.f, 0.f});
        return shot;
    }
    std::vector<engine::GameObject*> effects() {
        std::vector<engine::GameObject*> out;
        // Objects waiting for destruction are still in the scene's list, so they are filtered out.
        // The scene owns what the returned pointers refer to.
        for (auto& o : world.scene().objects())
            if (o->name == "HitEffect" && o->isAlive() && !o->isDestroyPending())
                out.push_back(o.get());
        return out;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
};

TEST_F(ProjectileHitTest, AMatchingProjectileDamagesTheCastleAndBursts) {
    // The Ref turns false once its object is gone, which a plain reference could not show.
    engine::Ref<engine::GameObject> shot(&fire(30, "Castle"));
    EXPECT_EQ(shot->transform().parent()->gameObject().name, "Projectiles");
    steps(18);  // x = 3.6: the sphere (radius 0.3) has not reached the face at 4
    ASSERT_TRUE(shot);
    EXPECT_EQ(health->GetHealth(), 100);

    glm::vec3 last = shot->transform().position();
    // last is taken before each step, so after the burst it holds the position one step earlier.
    // Without a hit the loop ends at x = 5.6 with shot still set, and the next check fails.
    for (int i = 0; i < 10 && shot; ++i) {
        last = shot->transform().position();
        steps(1);
    }
    EXPECT_FALSE(shot);
    EXPECT_EQ(health->GetHealth(), 70);
    const auto burst = effects();
    ASSERT_EQ(burst.size(), 1u);
    // Left where the projectile was in the step it burst (one step of 0.2 on), unrotated and
    // unparented.
    EXPECT_NEAR(burst[0]->transform().position().x, last.x + 0.2f, 1e-3f);
    EXPECT_NEAR(burst[0]->transform().position().y, 1.f, 1e-4f);
    EXPECT_EQ(burst[0]->transform().parent(), nullptr);
    // A unit quaternion with |w| = 1 is the identity; the absolute value accepts both q and -q.
    EXPECT_NEAR(std::abs(burst[0]->transform().rotation().w), 1.f, 1e-6f);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ProjectileHitTest, ProjectilesPassThroughWhatTheyMayNotDamage) {
    struct Case {
        const char* name;
        std::string targetTag;
        int castleHitPoints;
    };
    const Case cases[] = {
        {"aimed at something else", "Player", 100},
        {"tags compare exactly", "castle", 100},
        {"a castle already at 0", "Castle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings health to the row's value: 100 - 100 = 0 damage for the first two rows, 100 - 0 =
        // 100 for the last.
        health->TakeDamage(health->GetHealth() - c.castleHitPoints);
        ASSERT_EQ(health->GetHealth(), c.castleHitPoints);
        engine::Ref<engine::GameObject> shot(&fire(30, c.targetTag));
        steps(50);  // x = 10: through the castle and out the other side
        ASSERT_TRUE(shot);
        EXPECT_NEAR(shot->transform().position().x, 10.f, 1e-3f);
        EXPECT_EQ(health->GetHealth(), c.castleHitPoints);
        EXPECT_TRUE(effects().empty());
        // The shot survives each row, so it is removed by hand, and health is refilled because the
        // rows share one castle.
        world.scene().destroy(*shot);
        world.frame(0.f);
        health->AddHealth(100 - health->GetHealth());
    }
}

TEST_F(ProjectileHitTest, EnteringTwoMatchingVolumesInOneStepHitsBothAndBurstsOnEach) {
    // A second castle volume over the same face: the shot enters both in the same step.
    engine::GameObject& twin = world.scene().createObject("Castle2");
    twin.tag = "Castle";
    twin.transform().setPosition({5.f, 0.f, 0.f});
    auto& volume = twin.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2.f, 4.f, 2.f};
    auto& twinHealth = twin.addComponent<game::Health>();
    twinHealth.useHPBar = false;
    world.frame(0.f);

    engine::Ref<engine::GameObject> shot(&fire(30, "Castle"));
    // Thirty steps would reach x = 6, well past the near face at 4, so a shot that misses both
    // volumes still ends the loop.
    for (int i = 0; i < 30 && shot; ++i) steps(1);
    EXPECT_FALSE(shot);
    EXPECT_EQ(health->GetHealth(), 70);
    EXPECT_EQ(twinHealth.GetHealth(), 70);
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ProjectileHitTest, WithoutAHitEffectItOnlyDisappears) {
    engine::GameObject& shot = world.scene().createObject("Bare");
    auto& bullet = shot.addComponent<game::Bullet>();
    engine::Ref<engine::GameObject> ref(&shot);
    // Called directly, with no collider or motion involved; the frame after it carries out the
    // removal.
    bullet.hit();
    world.frame(0.f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
