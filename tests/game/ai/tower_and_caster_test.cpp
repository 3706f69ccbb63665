/*
 * Runs a guarded tower and an animated caster through real frames and checks when their
 * projectiles appear, whom they aim at and what ends a tower. Both fixtures start from the unit
 * body of unit_rig, add the controller under test inside a Construction scope, and leave
 * activation to the test, which can still change fields before the first frame. Projectiles are
 * found by searching the scene for Bullet components, so the tests see what was launched without
 * hooking into the launcher.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/transform.h"
#include "engine/io/asset_cache.h"
#include "engine/io/prefab.h"
#include "game/ai/ai_tower.h"
#include "game/ai/ai_wizard.h"
#include "game/ai/bullet.h"
#include "support/game_rig.h"
#include "unit_rig.h"

namespace {

using game::AISystem::AITower;
using game::AISystem::AIWizard;
using game::AISystem::Bullet;
using game::AISystem::EntityStatus;
using unit_rig::kDt;

engine::ObjectTemplate projectileTemplate(engine::World& world) {
    engine::ObjectTemplate t;
    t.prefab =
        engine::AssetCache::of(world).get<engine::Prefab>("prefabs/ai/homing_projectile.json");
    return t;
}

// Projectiles already marked for destruction are skipped, so a spent one still in the scene is not
// counted as a shot.
std::vector<Bullet*> projectiles(engine::World& world) {
    std::vector<Bullet*> out;
    for (Bullet* b : world.scene().findObjectsOfType<Bullet>())
        if (!b->gameObject().isDestroyPending()) out.push_back(b);
    return out;
}

struct TowerTest : ::testing::Test {
    engine::World world;
    engine::GameObject& towerObject = unit_rig::unitBody(world, "Tower", "assets/anim/tower.json");
    EntityStatus& status = *towerObject.getComponent<EntityStatus>();

    // The projectile and guardians are filled in while `building` is alive, so they are in place
    // before the test calls activate() on towerObject. An empty list makes a tower without a
    // shield.
    AITower& makeTower(std::vector<EntityStatus*> guardians) {
        engine::Scene::Construction building(world.scene());
        auto& tower = towerObject.addComponent<AITower>();
        tower.projectile = projectileTemplate(world);
        for (EntityStatus* g : guardians) tower.entity.emplace_back(g);
        return tower;
    }
    EntityStatus& guardian(const std::string& name) {
        return world.scene().createObject(name).addComponent<EntityStatus>();
    }
};

TEST_F(TowerTest, WithoutGuardiansItIsVulnerableFromTheStart) {
    makeTower({});
    world.scene().activate(towerObject);
    world.frame(0.f);
    EXPECT_FALSE(status.isInvulnerable);
}

TEST_F(TowerTest, TwoGuardiansKeepItInvulnerableUntilTheSecondOneDies) {
    EntityStatus& first = guardian("First");
    EntityStatus& second = guardian("Second");
    makeTower({&first, &second});
    world.scene().activate(towerObject);
    world.frame(0.f);
    EXPECT_TRUE(status.isInvulnerable);
    status.takeDamage(50.f);
    EXPECT_FLOAT_EQ(status.health, 100.f);

    // Health is written directly, so the deaths are noticed from the value alone: exactly 0 counts
    // for the first guardian and -3 for the second. One frame after each is enough for the tower
    // to react.
    first.health = 0.f;
    world.frame(kDt);
    EXPECT_TRUE(status.isInvulnerable);
    second.health = -3.f;
    world.frame(kDt);
    EXPECT_FALSE(status.isInvulnerable);
}

TEST_F(TowerTest, ShootsATargetInRangeOncePerPeriodWithItsDamageAndNeverMoves) {
    status.attackSpeed = 2.f;
    status.damage = 7.f;
    makeTower({});
    world.scene().activate(towerObject);
    // At 8 units the target is within the rig's vision radius of 12 but beyond its attack range of
    // 2.
    engine::GameObject& far = unit_rig::target(world, "Far", {0.f, 0.f, 8.f});
    world.frame(0.f);
    const glm::vec3 position = towerObject.transform().position();
    const glm::quat rotation = towerObject.transform().rotation();

    game_rig::runFor(world, 1.f);
    EXPECT_TRUE(projectiles(world).empty());  // seen, but beyond attack range: idle

    far.transform().setPosition({1.5f, 0.f, 0.f});
    // The target now stands at 1.5, inside the range of 2. A window of 0.4 s fits the first shot
    // but is far shorter than the 2 s period, so a second projectile here would mean the tower
    // ignores its attack speed.
    game_rig::runFor(world, 0.4f);
    auto shots = projectiles(world);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->target.get(), &far.transform());
    EXPECT_FLOAT_EQ(shots[0]->damage, 7.f);

    // By now 3.4 s have passed since the target came into range. Shots 2 s apart give two hits,
    // 100 - 2 * 7 = 86, and a third would be due about 4 s after the first.
    game_rig::runFor(world, 3.f);
    EXPECT_FLOAT_EQ(far.getComponent<EntityStatus>()->health, 100.f - 2 * 7.f);
    // Exact comparison is intended: position and rotation must be untouched, not merely close.
    EXPECT_EQ(towerObject.transform().position(), position);
    EXPECT_EQ(towerObject.transform().rotation(), rotation);
}

TEST_F(TowerTest, AfterDeathItSwitchesItselfAndItsParentOff) {
    engine::GameObject& post = world.scene().createObject("Post");
    towerObject.transform().setParent(&post.transform());
    AITower& tower = makeTower({});
    tower.disableParentOnDeath = true;
    tower.delayOnVanish = 0.5f;
    world.scene().activate(towerObject);
    world.frame(0.f);
    status.health = 0.f;
    // The two runs bracket the 0.5 s delay: the post is still on after 0.4 s and off after 0.6 s.
    game_rig::runFor(world, 0.4f);
    EXPECT_TRUE(post.activeSelf());
    game_rig::runFor(world, 0.2f);
    EXPECT_FALSE(post.activeSelf());
    // activeSelf() reads the tower's own switch, so this holds only if the tower was turned off
    // itself and not just hidden by its parent.
    EXPECT_FALSE(towerObject.activeSelf());
}

// The caster's attack animation releases its projectile half-way through the attack state.
struct CasterTest : ::testing::Test {
    engine::World world;
    engine::GameObject& casterObject =
        unit_rig::unitBody(world, "Caster", "assets/anim/unit_caster.json");
    AIWizard* caster = nullptr;
    engine::GameObject* tip = nullptr;

    void SetUp() override {
        engine::Scene::Construction building(world.scene());
        tip = &world.scene().createObject("Tip", &casterObject.transform());
        tip->transform().setLocalPosition({0.f, 1.5f, 0.5f});
        caster = &casterObject.addComponent<AIWizard>();
        caster->projectile = projectileTemplate(world);
        caster->projectilePoint = &tip->transform();
    }
};

TEST_F(CasterTest, TheAttackAnimationReleasesOneProjectileFromTheLaunchPointPerAttack) {
    world.scene().activate(casterObject);
    casterObject.getComponent<EntityStatus>()->attackSpeed = 2.f;
    // The range is widened from the rig's 2 to 6, so the enemy 5 units away can be attacked from
    // where the caster stands.
    casterObject.getComponent<game::AISystem::AIVision>()->attackRange = 6.f;
    engine::GameObject& enemy = unit_rig::target(world, "Enemy", {0.f, 0.f, 5.f});
    engine::Animator& animator = *casterObject.getComponent<engine::Animator>();
    world.frame(0.f);
    while (animator.currentStateName() != "attack") world.frame(kDt);
    const float attackStart = world.clock().time;
    EXPECT_TRUE(projectiles(world).empty());

    // Half of a 2 s attack later the projectile leaves the tip, once.
    while (projectiles(world).empty() && world.clock().time < attackStart + 3.f) world.frame(kDt);
    EXPECT_NEAR(world.clock().time - attackStart, 1.f, 2 * kDt);
    auto shots = projectiles(world);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->target.get(), &enemy.transform());
    EXPECT_TRUE(shots[0]->gameObject().activeSelf());
    // The projectile is caught in the frame it appears, before it has flown any distance, so its
    // position is still that of the tip.
    EXPECT_LT(glm::distance(shots[0]->transform().position(), tip->transform().position()), 1e-4f);

    // Each projectile stays in the scene for many frames, so ids go into a set to count it once.
    // The 270 frames last 4.5 s: with the first release about 1 s into the attack, the next come
    // near 3 s and 5 s, and a fourth near 7 s falls outside the window.
    std::set<std::uint32_t> released;
    for (int i = 0; i < 270; ++i) {  // two more releases, 2 s apart
        world.frame(kDt);
        for (Bullet* b : projectiles(world)) released.insert(b->instanceId());
    }
    EXPECT_EQ(released.size(), 3u);
}

TEST_F(CasterTest, WithoutALaunchPointItLaunchesFromItself) {
    // The point is cleared before activation, so the first frame already meets the null and puts
    // the caster's own transform in the field.
    caster->projectilePoint = nullptr;
    world.scene().activate(casterObject);
    world.frame(0.f);
    EXPECT_EQ(caster->projectilePoint.get(), &casterObject.transform());
}

}  // namespace
