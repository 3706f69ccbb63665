/*
 * Flies BallisticMotion projectiles through real physics steps and compares their positions with
 * the sums that position-based stepping should give. The fixture's launch creates a projectile,
 * gives it its start, gravity and impulse, and runs a frame of length 0; steps then advances it.
 * Further tests cover facing, parenting under the tagged folder and removal below a fixed height,
 * and two short ones check the data set by Bullet and Target.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/bullet.h"
#include "game/weapons/target.h"
#include "support/expect_near.h"
#include "support/test_support.h"

namespace projectile_flight_test {
namespace {

constexpr float kStep = 0.02f;

struct ProjectileFlightTest : ::testing::Test {
    engine::World world;
    engine::GameObject* folder = nullptr;

    // The level's projectile folder, placed away from the origin so that world and local
    // positions differ.
    void makeFolder(const glm::vec3& at = {0.f, 3.f, 0.f}) {
        folder = &world.scene().createObject("Projectiles");
        // The tag matters as well as the name; the folder has to exist before a projectile's
        // component is added, since joining happens at that moment.
        folder->tag = "Projectiles";
        folder->transform().setPosition(at);
    }

    game::BallisticMotion& launch(const glm::vec3& from, const glm::vec3& velocity, float gravity,
                                  float speedModifier = 1.f, float speedUp = 1.f) {
        engine::GameObject& shot = world.scene().createObject("Shot");
        auto& motion = shot.addComponent<game::BallisticMotion>();
        shot.addComponent<game::Bullet>();
        // Both speed factors and the impulse are in place before the first step, so the whole
        // flight uses the same scaled time step.
        motion._speedUp = speedUp;
        motion.Initialize(from, gravity, speedModifier);
        motion.AddImpulse(velocity);
        world.frame(0.f);  // frame 0 starts it; no physics step yet
        return motion;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
};

// World positions are used because a projectile under the folder has a local position shifted by
// the folder's own.
glm::vec3 worldPos(const game::BallisticMotion& m) { return m.transform().position(); }

// Launched from the origin at (5, 4, 0) under gravity 4: after k steps of dt the projectile is
// at k·dt·v − (0, 4·dt²·k(k+1)/2, 0), with dt the physics step scaled by both speed factors.
struct StepCase {
    const char* name;
    float speedModifier, speedUp;
    int steps;
    glm::vec3 expected;
    float tolerance;  // float round-off grows with the number of steps
};

TEST_F(ProjectileFlightTest, PositionStepsFollowTheVerletParabola) {
    // One step gives y = 4 * 0.02 - 4 * 0.0004 = 0.0784. After 50 steps the sum 1 + ... + 50 =
    // 1275 gives 4 - 0.0016 * 1275 = 1.96, slightly below the exact parabola's 2. Factors 0.5 and
    // 2 cancel out and give the same point.
    const StepCase cases[] = {
        {"one step", 1.f, 1.f, 1, {0.1f, 0.0784f, 0.f}, 1e-5f},
        {"one second", 1.f, 1.f, 50, {5.f, 1.96f, 0.f}, 5e-4f},
        {"half speed, 50 steps is half the way",
         0.5f,
         1.f,
         50,
         {2.5f, 4.f * 0.5f - 4.f * 0.0001f * 1275.f, 0.f},
         5e-4f},
        {"half speed reaches x = 5 after 100 steps",
         0.5f,
         1.f,
         100,
         {5.f, 4.f - 4.f * 0.0001f * 5050.f, 0.f},
         5e-4f},
        {"the template factor multiplies in",
         1.f,
         0.5f,
         100,
         {5.f, 4.f - 4.f * 0.0001f * 5050.f, 0.f},
         5e-4f},
        {"both factors", 0.5f, 2.f, 50, {5.f, 1.96f, 0.f}, 5e-4f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::BallisticMotion& m =
            launch({0.f, 0.f, 0.f}, {5.f, 4.f, 0.f}, 4.f, c.speedModifier, c.speedUp);
        steps(c.steps);
        const glm::vec3 p = worldPos(m);
        testing_support::expectNear(p, c.expected, c.tolerance);
        // Each case launches its own projectile, and the finished one is removed so that it does
        // not fly on through the later cases.
        world.scene().destroy(m.gameObject());
        world.frame(0.f);
    }
}

TEST_F(ProjectileFlightTest, ImpulsesAddUpBeforeAStepAndBendTheFlightAfterIt) {
    game::BallisticMotion& twice = launch({0.f, 0.f, 0.f}, {5.f, 4.f, 0.f}, 4.f);
    twice.AddImpulse({5.f, 4.f, 0.f});
    // This launch runs only a frame of length 0, so the first projectile has not moved yet and
    // both take their first step together.
    game::BallisticMotion& late = launch({0.f, 0.f, 0.f}, {5.f, 4.f, 0.f}, 4.f);
    steps(1);
    EXPECT_NEAR(worldPos(twice).x, 0.2f, 1e-5f);
    // The two impulses add up to (10, 8, 0), so the height is 8 * 0.02 - 0.0016 = 0.1584.
    EXPECT_NEAR(worldPos(twice).y, 0.1584f, 1e-5f);

    // The velocity carried by the last two positions plus the new impulse.
    late.AddImpulse({0.f, 5.f, 0.f});
    steps(1);
    EXPECT_NEAR(worldPos(late).x, 0.2f, 1e-5f);
    // The previous step's rise of 0.0784 is repeated, then the impulse adds 0.1 and gravity takes
    // 0.0016, giving 0.2552.
    EXPECT_NEAR(worldPos(late).y, 2 * 0.0784f + 5.f * kStep - 4.f * kStep * kStep, 1e-5f);
    // The impulse was used once: the next step carries on without it.
    const glm::vec3 a = worldPos(late);
    steps(1);
    const glm::vec3 b = worldPos(late);
    EXPECT_NEAR(b.y - a.y, (a.y - 0.0784f) - 4.f * kStep * kStep, 1e-5f);
}

TEST_F(ProjectileFlightTest, FacesItsDirectionOfFlightInEveryStep) {
    game::BallisticMotion& m = launch({0.f, 0.f, 0.f}, {5.f, 4.f, 0.f}, 4.f);
    // After 120 steps the height is 9.6 - 0.0016 * 7260, about -2.0, which is still above the
    // removal height, so m stays valid throughout.
    for (int i = 0; i < 120; ++i) {
        const glm::vec3 before = worldPos(m);
        steps(1);
        // The direction comes from the movement of this very step, so a rotation lagging one step
        // behind would not satisfy the check on a curved path.
        const glm::vec3 dir = glm::normalize(worldPos(m) - before);
        const glm::vec3 fwd = m.transform().forward();
        ASSERT_NEAR(glm::dot(dir, fwd), 1.f, 1e-4f) << "step " << i;
    }
    // Straight down is still a finite rotation.
    game::BallisticMotion& drop = launch({3.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 10.f);
    steps(2);
    const glm::quat r = drop.transform().rotation();
    // Flying straight down is parallel to the up axis, where a look rotation built from a cross
    // product with up would degenerate.
    EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
    EXPECT_NEAR(drop.transform().forward().y, -1.f, 1e-4f);
}

TEST_F(ProjectileFlightTest, JoinsTheProjectilesFolderKeepingItsWorldPlacement) {
    makeFolder({0.f, 3.f, 0.f});
    engine::GameObject& shot = world.scene().createObject("Shot");
    // The position is set before the component is added, so there is a world placement for the
    // reparenting to preserve.
    shot.transform().setPosition({1.f, 1.f, 1.f});
    auto& m = shot.addComponent<game::BallisticMotion>();
    // No frame has run yet, so the projectile must already be under the folder when addComponent
    // returns.
    EXPECT_EQ(shot.transform().parent(), &folder->transform());
    EXPECT_EQ(shot.transform().position(), glm::vec3(1.f, 1.f, 1.f));
    // Initialize and the steps work in world space under the offset folder.
    m.Initialize({0.f, 0.f, 0.f}, 4.f, 1.f);
    m.AddImpulse({5.f, 4.f, 0.f});
    world.frame(0.f);
    steps(1);
    EXPECT_NEAR(worldPos(m).y, 0.0784f, 1e-5f);
    // The folder sits at height 3, so the same point is 3 lower in local terms.
    EXPECT_NEAR(shot.transform().localPosition().y, 0.0784f - 3.f, 1e-5f);
}

TEST_F(ProjectileFlightTest, WithoutAFolderItFliesUnparented) {
    // The capture starts before the launch so that it also covers messages logged while the
    // component is being added.
    testing_support::LogCapture log;
    game::BallisticMotion& m = launch({0.f, 0.f, 0.f}, {5.f, 4.f, 0.f}, 4.f);
    EXPECT_EQ(m.transform().parent(), nullptr);
    steps(1);
    EXPECT_NEAR(worldPos(m).x, 0.1f, 1e-5f);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ProjectileFlightTest, RemovedInTheFirstStepThatEndsBelowMinusFive) {
    makeFolder({0.f, 3.f, 0.f});
    // From rest at −4.9 under gravity 10 the height after k steps is −4.9 − 0.002·k(k+1):
    // −4.984 after 6 steps, −5.012 after 7.
    game::BallisticMotion& m = launch({0.f, -4.9f, 0.f}, {0.f, 0.f, 0.f}, 10.f);
    // After the removal m refers to a destroyed component, so from here on only the handle is
    // used.
    engine::Ref<engine::GameObject> shot(&m.gameObject());
    steps(6);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->transform().position().y, -4.984f, 1e-4f);
    steps(1);
    EXPECT_FALSE(shot);
}

TEST_F(ProjectileFlightTest, MissesFallThroughTheLevelUntilRemoved) {
    // Launched upwards: it rises, comes down past the ground and only then goes.
    game::BallisticMotion& m = launch({0.f, 0.f, 0.f}, {2.f, 6.f, 0.f}, 9.81f);
    engine::Ref<engine::GameObject> shot(&m.gameObject());
    float lowest = 0.f;
    int frames = 0;
    // The limit of 1000 frames, 20 seconds, ends the loop if the projectile is never removed.
    while (shot && frames < 1000) {
        // The height is recorded before each step, so the position that causes the removal is not
        // included and the lowest value stays at or above kRemoveBelowY.
        lowest = std::min(lowest, shot->transform().position().y);
        steps(1);
        ++frames;
    }
    EXPECT_FALSE(shot);
    EXPECT_LT(lowest, 0.f);
    EXPECT_GE(lowest, game::BallisticMotion::kRemoveBelowY);
}

TEST(BulletTest, InitializeSetsDamageAndTargetTag) {
    engine::World world;
    engine::GameObject& shot = world.scene().createObject("Shot");
    auto& b = shot.addComponent<game::Bullet>();
    EXPECT_EQ(b.damage, 1);
    EXPECT_EQ(b.targetTag, "");
    b.Initialize(25, "Castle");
    EXPECT_EQ(b.damage, 25);
    EXPECT_EQ(b.targetTag, "Castle");
}

TEST(TargetTest, RestsFromItsStart) {
    engine::World world;
    engine::GameObject& o = world.scene().createObject("Castle");
    auto& t = o.addComponent<game::Target>();
    // The velocity is set before the first frame, and the target's start is expected to reset it
    // to zero; a value meant to last has to be set after that.
    t.velocity = {1.f, 2.f, 3.f};
    world.frame(0.f);
    EXPECT_EQ(t.velocity, glm::vec3(0.f));
}

}  // namespace
}  // namespace projectile_flight_test
