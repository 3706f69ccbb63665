/*
 * Checks the solver in three ways: against values worked out by hand, by putting its results back
 * into the equations they should solve, and by flying its shots with the game's BallisticMotion.
 * Launch solvers return a count or a success flag and write their results through reference
 * parameters. Several tests fill those parameters with odd values beforehand, so an output the
 * solver failed to write would be noticed. The polynomial solvers mark unused roots with NaN,
 * while unused launch velocities come back as zero.
 */
#include "game/weapons/ballistic_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/world.h"
#include "game/weapons/ballistic_motion.h"
#include "support/expect_near.h"

namespace {

using game::BallisticSolver;
using testing_support::expectNear;

TEST(BallisticSolverTest, FixedTargetGivesTheLowArcFirstThenTheLob) {
    glm::vec3 s0(9.f), s1(9.f);
    // The launch slopes are (100 -+ sqrt(10000 - 9604)) / 98, about 0.817 and 1.224, which are
    // 39.3 and 50.7 degrees. Callers can rely on the flatter arc coming first.
    EXPECT_EQ(BallisticSolver::solve_ballistic_arc({0, 0, 0}, 10.f, {10, 0, 0}, 9.8f, s0, s1), 2);
    expectNear(s0, {7.7427f, 6.3285f, 0.f});
    expectNear(s1, {6.3285f, 7.7427f, 0.f});
    EXPECT_NEAR(glm::degrees(std::atan2(s0.y, s0.x)), 39.3f, 0.1f);
    EXPECT_NEAR(glm::length(s1), 10.f, 1e-4f);
}

TEST(BallisticSolverTest, FixedTargetEdgeCases) {
    struct Case {
        const char* name;
        glm::vec3 target;
        float speed, gravity;
        int count;
        glm::vec3 s0, s1;
    };
    const Case cases[] = {
        // 10 at 9.8 reaches at most 100 / 9.8 = 10.2 on the flat.
        {"out of reach", {11, 0, 0}, 10.f, 9.8f, 0, {0, 0, 0}, {0, 0, 0}},
        // Speed 10 under gravity 10 reaches exactly 10 on the flat: one 45-degree arc.
        {"at the edge of reach", {10, 0, 0}, 10.f, 10.f, 1, {7.0711f, 7.0711f, 0}, {0, 0, 0}},
        {"straight above", {0, 3, 0}, 10.f, 9.8f, 1, {0, 10, 0}, {0, 0, 0}},
        {"no gravity: flat at the ground point, or straight up",
         {0, 5, 8},
         6.f,
         0.f,
         2,
         {0, 0, 6},
         {0, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 9s must be overwritten even when there are fewer than two solutions: out of reach,
        // both velocities are expected to be zero.
        glm::vec3 s0(9.f), s1(9.f);
        EXPECT_EQ(
            BallisticSolver::solve_ballistic_arc({0, 0, 0}, c.speed, c.target, c.gravity, s0, s1),
            c.count);
        expectNear(s0, c.s0);
        expectNear(s1, c.s1);
    }
}

TEST(BallisticSolverTest, MovingTargetAtRestMatchesTheFixedTargetSolver) {
    const glm::vec3 from(1, 2, -3);
    // The targets lie both above and below the starting height of 2, and in different horizontal
    // directions.
    const glm::vec3 targets[] = {{10, 0, 0}, {4, 6, 9}, {-7, -1, 5}};
    for (const glm::vec3& to : targets) {
        glm::vec3 f0, f1, m0, m1;
        const int fixed = BallisticSolver::solve_ballistic_arc(from, 15.f, to, 9.8f, f0, f1);
        const int moving =
            BallisticSolver::solve_ballistic_arc(from, 15.f, to, glm::vec3(0.f), 9.8f, m0, m1);
        // The two overloads have to agree on the order of the arcs as well as on their number,
        // since the velocities are compared pairwise.
        EXPECT_EQ(moving, fixed);
        expectNear(m0, f0, 1e-3f);
        expectNear(m1, f1, 1e-3f);
    }
}

TEST(BallisticSolverTest, MovingTargetIsMetWhereItWillBe) {
    const glm::vec3 from(0.f), target(12, 1, 4), velocity(-1.5f, 0.f, 2.f);
    const float speed = 14.f, gravity = 9.8f;
    glm::vec3 s[2];
    // Both solutions are used in the loop below, so the test stops here if one is missing.
    ASSERT_EQ(
        BallisticSolver::solve_ballistic_arc(from, speed, target, velocity, gravity, s[0], s[1]),
        2);
    float flight[2];
    for (int i = 0; i < 2; ++i) {
        // The speed is measured in world space: the target's velocity is not added to the launch
        // speed.
        EXPECT_NEAR(glm::length(s[i]), speed, 1e-3f);
        // The time of flight follows from the horizontal closing speed along x.
        const float t = target.x / (s[i].x - velocity.x);
        flight[i] = t;
        // The flight time was derived from x alone, by s.x * t = 12 - 1.5 * t, so x agrees by
        // construction and the real checks are the heights and the z positions.
        const glm::vec3 shot = from + s[i] * t + glm::vec3(0.f, -0.5f * gravity * t * t, 0.f);
        expectNear(shot, target + velocity * t, 1e-3f);
    }
    // For a moving target too, the first solution is the one that arrives sooner.
    EXPECT_LT(flight[0], flight[1]);
}

TEST(BallisticSolverTest, LateralPeaksHalfWayAndLandsOnTheTarget) {
    glm::vec3 fire, impact;
    float gravity = -1.f;
    ASSERT_TRUE(BallisticSolver::solve_ballistic_arc_lateral(
        {0, 0, 0}, 5.f, {10, 0, 0}, glm::vec3(0.f), 2.f, fire, gravity, impact));
    // Covering 10 at a horizontal speed of 5 takes 2 seconds. Being 2 high after 1 second and back
    // at 0 after 2 needs an upward speed of 4 and gravity 4, since 4 * 1 - 0.5 * 4 * 1 = 2.
    expectNear(fire, {5.f, 4.f, 0.f});
    EXPECT_NEAR(gravity, 4.f, 1e-4f);
    expectNear(impact, {10.f, 0.f, 0.f});
}

TEST(BallisticSolverTest, LateralEdgeCases) {
    // Values other than zero show that a failing call clears its outputs instead of leaving them
    // as they were.
    glm::vec3 fire(9.f), impact(9.f);
    float gravity = 9.f;
    SCOPED_TRACE("no horizontal distance: the only time is 0, which is unusable");
    EXPECT_FALSE(BallisticSolver::solve_ballistic_arc_lateral(
        {2, 0, 2}, 5.f, {2, 3, 2}, glm::vec3(0.f), 2.f, fire, gravity, impact));
    expectNear(fire, glm::vec3(0.f));
    expectNear(impact, glm::vec3(0.f));
    EXPECT_EQ(gravity, 0.f);

    // A SCOPED_TRACE lasts until the end of its scope, so a failure from here on also prints the
    // earlier messages; the most recent one names the case.
    SCOPED_TRACE("a higher target: the peak is above the target, not the start");
    ASSERT_TRUE(BallisticSolver::solve_ballistic_arc_lateral(
        {0, 0, 0}, 5.f, {10, 3, 0}, glm::vec3(0.f), 2.f, fire, gravity, impact));
    // Heights 0 -> 5 at t = 1 -> 3 at t = 2.
    const auto heightAt = [&](float t) { return fire.y * t - 0.5f * gravity * t * t; };
    // The conditions v - g / 2 = 5 and 2v - 2g = 3 give gravity 7 and an upward speed of 8.5.
    EXPECT_NEAR(heightAt(1.f), 5.f, 1e-4f);
    EXPECT_NEAR(heightAt(2.f), 3.f, 1e-4f);

    SCOPED_TRACE("a target moving up: the impact point rises with it");
    ASSERT_TRUE(BallisticSolver::solve_ballistic_arc_lateral(
        {0, 0, 0}, 5.f, {10, 0, 0}, {0.f, 1.f, 0.f}, 2.f, fire, gravity, impact));
    // The flight still takes 2 seconds, during which the target climbs 2 at a speed of 1.
    expectNear(impact, {10.f, 2.f, 0.f});
}

TEST(BallisticSolverTest, RestingLateralWithAnAbsolutePeak) {
    glm::vec3 fire;
    float gravity = 0.f;
    // This overload takes no target velocity and returns no impact point. For a flat shot from
    // height 0 it gives the same result as the moving-target one.
    ASSERT_TRUE(BallisticSolver::solve_ballistic_arc_lateral({0, 0, 0}, 5.f, {10, 0, 0}, 2.f, fire,
                                                             gravity));
    expectNear(fire, {5.f, 4.f, 0.f});
    EXPECT_NEAR(gravity, 4.f, 1e-4f);

    EXPECT_FALSE(BallisticSolver::solve_ballistic_arc_lateral({1, 0, 1}, 5.f, {1, 4, 1}, 6.f, fire,
                                                              gravity));
    // On failure this overload sets gravity to NaN, whereas the moving-target overload sets it to
    // 0. A caller has to look at the returned flag before using either.
    EXPECT_TRUE(std::isnan(gravity));
    expectNear(fire, glm::vec3(0.f));
}

TEST(BallisticSolverTest, RangeOfAFortyFiveDegreeShot) {
    EXPECT_NEAR(BallisticSolver::ballistic_range(10.f, 10.f, 0.f), 10.f, 1e-4f);
    // From 5 up, the shot flies on until it is 5 below: further than on the flat.
    const float along = std::sqrt(50.f);
    // This is vx / g * (vy + sqrt(vy^2 + 2 * g * h)) with vx = vy = sqrt(50) and h = 5, about
    // 13.66 compared with 10 on the flat.
    EXPECT_NEAR(BallisticSolver::ballistic_range(10.f, 10.f, 5.f),
                along / 10.f * (along + std::sqrt(150.f)), 1e-4f);
}

TEST(BallisticSolverTest, QuadricRoots) {
    struct Case {
        double c0, c1, c2;
        int count;
        double s0, s1;  // NaN: left unset
    };
    const double nan = std::nan("");
    // The larger root comes first, and a double root is counted once: x^2 + 2x + 1 reports only
    // -1.
    const Case cases[] = {
        {1, -3, 2, 2, 2, 1},
        {1, 2, 1, 1, -1, nan},
        {1, 0, 1, 0, nan, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c0 << "x^2 + " << c.c1 << "x + " << c.c2);
        // Both start at 7, so finding NaN afterwards proves that the solver itself marked the
        // unused root.
        double s0 = 7, s1 = 7;
        EXPECT_EQ(BallisticSolver::SolveQuadric(c.c0, c.c1, c.c2, s0, s1), c.count);
        const auto expectRoot = [](double actual, double expected) {
            // NaN compares unequal to everything, itself included, so a missing root needs its own
            // branch.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual));
            } else {
                EXPECT_NEAR(actual, expected, 1e-12);
            }
        };
        expectRoot(s0, c.s0);
        expectRoot(s1, c.s1);
    }
}

TEST(BallisticSolverTest, CubicAndQuarticRootsSolveTheirPolynomials) {
    struct Cubic {
        double c[4];
        int count;
    };
    // The counts are of distinct real roots: 2x^3 - 4x^2 + 2x = 2x(x - 1)^2 has two, although its
    // degree is 3.
    const Cubic cubics[] = {
        {{1, -6, 11, -6}, 3},  // 1, 2, 3
        {{2, -4, 2, 0}, 2},    // 0 and the double root 1
        {{1, 0, 0, -8}, 1},    // 2 and a complex pair
        {{1, -3, 3, -1}, 1},   // the triple root 1
    };
    for (const Cubic& k : cubics) {
        double s[3];
        ASSERT_EQ(BallisticSolver::SolveCubic(k.c[0], k.c[1], k.c[2], k.c[3], s[0], s[1], s[2]),
                  k.count);
        for (int i = 0; i < 3; ++i) {
            if (i >= k.count) {
                EXPECT_TRUE(std::isnan(s[i]));
                continue;
            }
            const double x = s[i];
            // The root is put back into the polynomial by Horner's scheme. This leaves the order
            // of the roots open, and the count above guards against missing ones.
            EXPECT_NEAR(((k.c[0] * x + k.c[1]) * x + k.c[2]) * x + k.c[3], 0.0, 1e-9);
        }
    }

    struct Quartic {
        double c[5];
        int count;
    };
    const Quartic quartics[] = {
        {{1, -10, 35, -50, 24}, 4},  // 1, 2, 3, 4
        {{1, 0, -5, 0, 4}, 4},       // -2, -1, 1, 2
        {{1, 0, 1, 0, 1}, 0},        // no real root
        {{1, 0, -5, 4, 0}, 3},       // x(x^3 - 5x + 4): the factor x is not reported
    };
    for (const Quartic& k : quartics) {
        double s[4];
        const int n = BallisticSolver::SolveQuartic(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4], s[0],
                                                    s[1], s[2], s[3]);
        EXPECT_EQ(n, k.count);
        for (int i = 0; i < 4; ++i) {
            // A wrong count does not end the test here, so the loop follows the returned n and
            // reads as roots only what the solver claims to have found.
            if (i >= n) {
                EXPECT_TRUE(std::isnan(s[i]));
                continue;
            }
            const double x = s[i];
            EXPECT_NEAR((((k.c[0] * x + k.c[1]) * x + k.c[2]) * x + k.c[3]) * x + k.c[4], 0.0,
                        1e-7);
        }
    }
}

TEST(BallisticSolverTest, HelpersOnTheEdge) {
    // The bounds are exclusive: a value counts as zero only strictly between -1e-9 and 1e-9.
    EXPECT_TRUE(BallisticSolver::IsZero(9.9e-10));
    EXPECT_FALSE(BallisticSolver::IsZero(1e-9));
    EXPECT_FALSE(BallisticSolver::IsZero(-1e-9));
    // std::pow with a negative base and a fractional exponent yields NaN, so negative input is
    // worth a check of its own.
    EXPECT_DOUBLE_EQ(BallisticSolver::GetCubicRoot(-27.0), -3.0);
    EXPECT_DOUBLE_EQ(BallisticSolver::GetCubicRoot(0.0), 0.0);
}

// A projectile stepped by the game's own motion component, launched with a solved velocity and
// the same gravity, must pass by the target. The position steps sit below the exact parabola by
// gravity * step * t / 2 after time t, so that is the allowance.
TEST(BallisticSolverTest, SolvedShotsFlownByTheProjectileStepsReachTheirTargets) {
    constexpr float kStep = 0.005f;
    // The physics step equals the frame length used below, so each frame advances the shot by one
    // step of kStep.
    engine::World world(engine::WorldConfig{.fixedDeltaTime = kStep});
    // The fixed seed repeats the same shots on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-20.f, 20.f), height(-3.f, 6.f),
        speeds(12.f, 25.f), gravities(4.f, 15.f);
    int flown = 0;
    for (int attempt = 0; attempt < 200 && flown < 24; ++attempt) {
        const glm::vec3 from(spread(random) * 0.2f, height(random) * 0.5f, spread(random) * 0.2f);
        const glm::vec3 target(spread(random), height(random), spread(random));
        const float speed = speeds(random), gravity = gravities(random);
        glm::vec3 s[2];
        const int count =
            BallisticSolver::solve_ballistic_arc(from, speed, target, gravity, s[0], s[1]);
        // Only targets with both arcs are flown. Nearly vertical shots are left out because the
        // flight time below divides by the horizontal speed.
        if (count < 2 || glm::length(glm::vec2(target.x - from.x, target.z - from.z)) < 2.f)
            continue;
        for (const glm::vec3& velocity : s) {
            engine::GameObject& shot = world.scene().createObject("Shot");
            auto& motion = shot.addComponent<game::BallisticMotion>();
            motion.Initialize(from, gravity, 1.f);
            motion.AddImpulse(velocity);
            const float horizontalSpeed = glm::length(glm::vec2(velocity.x, velocity.z));
            const float flight =
                glm::length(glm::vec2(target.x - from.x, target.z - from.z)) / horizontalSpeed;
            float closest = 1e9f;
            glm::vec3 last = shot.transform().position();
            // The 20 extra steps, 0.1 seconds, let the shot pass the target, so the closest
            // approach is not cut off by rounding in the flight time.
            for (int i = 0; i < static_cast<int>(flight / kStep) + 20; ++i) {
                world.frame(kStep);
                const glm::vec3 now = shot.transform().position();
                const glm::vec3 seg = now - last;
                // The distance is taken to the whole segment between two positions, because the
                // nearest point may lie between steps. The lower limit on the divisor avoids
                // dividing by zero if the shot has not moved.
                const float along = glm::clamp(
                    glm::dot(target - last, seg) / std::max(glm::dot(seg, seg), 1e-12f), 0.f, 1.f);
                closest = std::min(closest, glm::length(last + seg * along - target));
                last = now;
            }
            // With gravity 10 and a flight of 2 seconds the allowance is 0.05 for the stepping
            // plus a fixed 0.02.
            EXPECT_LT(closest, 0.5f * gravity * kStep * flight + 0.02f)
                << "from " << from.x << "," << from.y << "," << from.z << " to " << target.x << ","
                << target.y << "," << target.z << " speed " << speed << " gravity " << gravity;
            world.scene().destroy(shot);
            world.frame(0.f);
        }
        ++flown;
    }
    // Without this check the test could pass after skipping its targets. Each of the 24 is flown
    // twice, once per arc.
    EXPECT_EQ(flown, 24);
}

}  // namespace
