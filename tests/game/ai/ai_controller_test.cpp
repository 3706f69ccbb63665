/*
 * Runs one unit in a small engine world and checks how it chases, attacks, stands at a rally point
 * and dies. Each test places a target or rally point, or edits the unit's status, then advances
 * the world in fixed steps and reads the nav agent, the animator and the counted attacks and
 * deaths. The unit acts only on what its vision has found, so tests with an enemy first run long
 * enough for one look. Several expectations hold for one exact frame, so an extra or missing step
 * changes their outcome.
 */
#include "game/ai/ai_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/transform.h"
#include "support/game_rig.h"
#include "unit_rig.h"

namespace {

using game::AISystem::AIController;
using game::AISystem::EntityStatus;
using unit_rig::kDt;

// The base unit with its hooks counted.
class CountingUnit : public AIController {
  public:
    int attacks = 0;
    int deaths = 0;

  protected:
    // Counts first and then hands on to the base hook, so the unit under test keeps its real
    // attack behaviour.
    void onAttack() override {
        ++attacks;
        AIController::onAttack();
    }
    void onDeath() override {
        ++deaths;
        AIController::onDeath();
    }
};

// Member order matters: the world has to exist before the body, and the body before the components
// fetched from it. The references stay bound to these first components, so a test that destroys
// one must go on with its replacement.
struct AIControllerTest : ::testing::Test {
    engine::World world;
    engine::GameObject& unitObject = unit_rig::unitBody(world, "Unit");
    CountingUnit& unit = unitObject.addComponent<CountingUnit>();
    EntityStatus& status = *unitObject.getComponent<EntityStatus>();
    engine::NavAgent& agent = *unitObject.getComponent<engine::NavAgent>();
    engine::Animator& animator = *unitObject.getComponent<engine::Animator>();

    // A zero-length frame lets the components start before the test body runs, without using up
    // any of the time to the first look.
    void SetUp() override { world.frame(0.f); }
    // Runs until the vision has looked around once.
    void firstLook() { game_rig::runFor(world, 0.3f); }
};

TEST_F(AIControllerTest, ChasesADetectedTargetBeyondRangeToItsCurrentPositionEveryFrame) {
    engine::GameObject& enemy = unit_rig::target(world, "Enemy", {0.f, 0.f, 10.f});
    firstLook();
    // Each round undoes what the last frame did by stopping the agent and clearing the flag. The
    // expectations can then pass only if the unit gives its orders again in this very frame, with
    // the enemy's new x: 0.5, 1.0 and so on up to 2.5.
    for (int i = 0; i < 5; ++i) {
        enemy.transform().translate({0.5f, 0.f, 0.f});
        agent.stop();
        animator.setBool("isRunning", false);
        world.frame(kDt);
        EXPECT_FALSE(agent.isStopped());
        EXPECT_TRUE(animator.getBool("isRunning"));
        EXPECT_FLOAT_EQ(agent.destination().x, enemy.transform().position().x);
    }
    EXPECT_EQ(unit.target.get(), &enemy.transform());
    EXPECT_EQ(unit.attacks, 0);
}

TEST_F(AIControllerTest, PassesOverInvulnerableDeadAndStatuslessCandidates) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> spoil;
    };
    const Case cases[] = {
        {"invulnerable",
         [](engine::GameObject& o) { o.getComponent<EntityStatus>()->isInvulnerable = true; }},
        {"dead", [](engine::GameObject& o) { o.getComponent<EntityStatus>()->health = 0.f; }},
        {"without a status",
         [&](engine::GameObject& o) { world.scene().destroy(*o.getComponent<EntityStatus>()); }},
    };
    // The candidate is spoiled before any frame runs, so the vision never meets it in a valid
    // state. It stands 4 units straight ahead, which leaves the spoiled status as the reason to
    // pass it over. Destroying it and running a frame keeps it out of the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& candidate = unit_rig::target(world, "Candidate", {0.f, 0.f, 4.f});
        c.spoil(candidate);
        game_rig::runFor(world, 0.6f);
        EXPECT_FALSE(unitObject.getComponent<game::AISystem::AIVision>()->targetDetected);
        world.scene().destroy(candidate);
        world.frame(kDt);
    }
}

TEST_F(AIControllerTest, InRangeItStopsFirstThenAttacksOncePerAttackPeriod) {
    status.attackSpeed = 3.f;
    unit_rig::target(world, "Enemy", {0.f, 0.f, 1.5f});
    agent.resume();  // walking when the target turns up in range
    firstLook();
    ASSERT_TRUE(agent.isStopped());
    EXPECT_FALSE(animator.getBool("isRunning"));
    // Stopping and attacking take separate ticks: the one that halts the unit must not attack yet.
    EXPECT_EQ(unit.attacks, 0);

    world.frame(kDt);
    EXPECT_EQ(unit.attacks, 1);
    // attackSpeed is the length of a period in seconds, and the animation is played at its
    // inverse: a period of 3 gives 1/3.
    EXPECT_NEAR(animator.getFloat("speed"), 1.f / 3.f, 1e-6f);
    EXPECT_EQ(animator.currentStateName(), "attack");
    float last = world.clock().time;
    // From the next tick on the tree rests on the attack until the period runs out.
    world.frame(kDt);
    EXPECT_EQ(unit.tree().activePath(), "selector > sequence > selector > sequence > action");

    // Each next attack starts at the first tick after the period has run out.
    for (int attack = 2; attack <= 4; ++attack) {
        while (unit.attacks < attack) world.frame(kDt);
        const float now = world.clock().time;
        // The lower bound leaves room only for float rounding. The upper one adds two frames,
        // since the period may run out between ticks and the attack waits for a later one.
        EXPECT_GE(now - last, 3.f - 1e-3f);
        EXPECT_LE(now - last, 3.f + 2 * kDt + 1e-3f);
        last = now;
    }
}

TEST_F(AIControllerTest, DeathInTheMiddleOfAnAttackIsNoticedOnlyAfterOneMoreAttack) {
    status.attackSpeed = 1.f;
    engine::GameObject& enemy = unit_rig::target(world, "Enemy", {0.f, 0.f, 1.5f});
    firstLook();
    world.frame(kDt);
    ASSERT_EQ(unit.attacks, 1);

    // Health drops to zero about halfway through the one-second period. The enemy's new place is
    // still 1.5 units away, so it stays in range, but it now lies towards +x and the unit's yaw
    // has to grow.
    game_rig::runFor(world, 0.5f);
    status.health = 0.f;
    // The enemy steps aside: the unit keeps turning towards it until the cycle ends.
    enemy.transform().setPosition({1.5f, 0.f, 0.f});
    const float turnedBefore = unitObject.transform().eulerAngles().y;
    testing_support::runFrames(world, 10);
    EXPECT_GT(unitObject.transform().eulerAngles().y, turnedBefore);
    EXPECT_EQ(unit.deaths, 0);

    while (unit.attacks == 1) world.frame(kDt);
    // The cycle's end starts a second attack although health is already zero. The death comes one
    // frame later, so the two must be checked on either side of a single step.
    EXPECT_EQ(unit.attacks, 2);
    EXPECT_EQ(unit.deaths, 0);
    world.frame(kDt);
    EXPECT_EQ(unit.deaths, 1);
    EXPECT_EQ(unitObject.layer, 0);
    EXPECT_EQ(animator.currentStateName(), "Die");

    // Five more periods pass with both counts unchanged: the death hook runs once and a dead unit
    // attacks no more.
    game_rig::runFor(world, 5.f);
    EXPECT_EQ(unit.deaths, 1);
    EXPECT_EQ(unit.attacks, 2);
}

// Follows a death along its timeline. The collider goes off and the agent stops at once, but the
// agent stays enabled until some time within the next two seconds. The body then sinks 4 units in
// 4 seconds. Six more seconds at that rate would bring it to 10, but it ends at 8 and the object
// is kept.
TEST_F(AIControllerTest, ADeadUnitStopsSwitchesOffAndSinksEightUnits) {
    status.health = 0.f;
    world.frame(kDt);
    ASSERT_EQ(unit.deaths, 1);
    EXPECT_FALSE(unitObject.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.enabled());

    game_rig::runFor(world, 2.f);
    EXPECT_FALSE(agent.enabled());
    const float startY = unitObject.transform().position().y;
    game_rig::runFor(world, 4.f);
    EXPECT_NEAR(unitObject.transform().position().y, startY - 4.f, 0.05f);
    game_rig::runFor(world, 6.f);
    EXPECT_NEAR(unitObject.transform().position().y, startY - 8.f, 0.05f);
    EXPECT_FALSE(unitObject.isDestroyPending());
    EXPECT_EQ(unit.deaths, 1);
}

TEST_F(AIControllerTest, WithoutAReachableRallyPointItCancelsAndStandsEveryFrame) {
    engine::GameObject& inactive = world.scene().createObject("Inactive");
    inactive.setActive(false);
    engine::GameObject& near = world.scene().createObject("Near");
    near.transform().setPosition({0.f, 0.f, 1.f});
    // The collider is what lets this point count as within range; the flag in the next test has
    // none and is never reached.
    near.addComponent<engine::SphereCollider>().isTrigger = true;
    struct Case {
        const char* name;
        engine::Transform* rally;
    };
    const Case cases[] = {{"no rally point", nullptr},
                          {"inactive", &inactive.transform()},
                          {"within attack range", &near.transform()}};
    firstLook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.rallyPoint = c.rally;
        for (int i = 0; i < 3; ++i) {
            // Both results are undone before each frame, so a pass shows that the unit stops and
            // cancels again every time, not just once on arrival.
            agent.resume();
            animator.resetTrigger("clear");
            world.frame(kDt);
            EXPECT_TRUE(agent.isStopped());
            EXPECT_TRUE(animator.getTrigger("clear"));
            EXPECT_FALSE(animator.getBool("isRunning"));
        }
    }
}

TEST_F(AIControllerTest, ARallyPointWithoutAColliderIsNeverReached) {
    engine::GameObject& flag = world.scene().createObject("Flag");
    flag.transform().setPosition({0.f, 0.f, 3.f});
    unit.rallyPoint = &flag.transform();
    game_rig::runFor(world, 4.f);  // long enough to walk there and stand on it
    // The unit stands practically on the flag, yet it keeps running with the flag as its
    // destination, because distance alone does not count as arrival.
    EXPECT_NEAR(glm::distance(unitObject.transform().position(), flag.transform().position()), 0.f,
                0.25f);
    EXPECT_FALSE(agent.isStopped());
    EXPECT_TRUE(animator.getBool("isRunning"));
    EXPECT_EQ(agent.destination(), flag.transform().position());
}

}  // namespace

namespace {

// The unit must look its components up as it goes instead of holding on to the first ones. The
// animator and then the status are swapped under it, and the replacement has to be the one that
// receives the trigger or causes the death.
TEST_F(AIControllerTest, ComponentsReplacedWhileItRunsAreTheOnesItUses) {
    world.frame(kDt);
    world.scene().destroy(animator);
    auto& fresh = unitObject.addComponent<engine::Animator>();
    fresh.controller = engine::AssetCache::of(world).get<engine::AnimatorController>(
        "assets/anim/unit_melee.json");
    world.frame(kDt);  // the new one starts
    // Cleared after the starting frame, so a set trigger can only come from the tick that follows.
    fresh.resetTrigger("clear");
    world.frame(kDt);
    // No target and no rally point: the unit cancels its attack and stands, through the new one.
    EXPECT_TRUE(fresh.getTrigger("clear"));

    world.scene().destroy(status);
    // Only the new status has zero health, so the death counted below shows that the unit read
    // this one.
    unitObject.addComponent<EntityStatus>().health = 0.f;
    world.frame(kDt);
    world.frame(kDt);
    EXPECT_EQ(unit.deaths, 1);
}

}  // namespace
