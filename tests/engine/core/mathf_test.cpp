/*
 * Checks the smoothing, angle, stepping, rotation, random and noise helpers of Mathf against
 * hand-worked values or properties that hold at each step. The damping tests call smoothDamp once
 * per simulated frame and pass the velocity by reference, so the same variable has to go back in
 * on the next call. Angles are in degrees throughout. The tests share only a frame length, two
 * table row types and a yaw helper, and one of them builds a World to compare a rotation with
 * Transform.
 */
#include "engine/core/mathf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

using engine::Mathf;

constexpr float kDt = 1.f / 60.f;

struct DampCase {
    float from, to, smoothTime;
};

TEST(MathfSmoothDamp, ConvergesAtTheSpringPaceWithoutOvershoot) {
    // At 60 frames a second these smooth times are 18, 60 and 3 steps long; the rows rise, fall
    // and cross a small gap far from zero.
    const DampCase cases[] = {{0.f, 10.f, 0.3f}, {5.f, -3.f, 1.f}, {100.f, 100.5f, 0.05f}};
    for (const DampCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        float x = c.from, v = 0.f, t = 0.f;
        const float gap = c.to - c.from;
        float atSmoothTime = NAN;
        while (t < 5.f * c.smoothTime) {
            const float before = x;
            x = Mathf::smoothDamp(x, c.to, v, c.smoothTime, Mathf::kInfinity, kDt);
            t += kDt;
            // Every step heads toward the goal and none passes it.
            ASSERT_GE((x - before) * gap, 0.f);
            // Multiplying by the signed gap lets one check serve both directions: from 5 to -3
            // both factors are negative, so the product only drops below zero once the goal is
            // passed.
            ASSERT_GE((c.to - x) * gap, 0.f);
            // Only the first step at or past smoothTime is sampled. t is a sum of rounded steps,
            // so the small slack keeps the reading from slipping a whole frame.
            if (std::isnan(atSmoothTime) && t >= c.smoothTime - 1e-5f)
                atSmoothTime = (c.to - x) / gap;
        }
        // A critically damped spring with w = 2 / smoothTime leaves 3 e^-2 of the gap after
        // smoothTime and 11 e^-10 after five times that.
        EXPECT_NEAR(atSmoothTime, 3.f * std::exp(-2.f), 0.03f);
        EXPECT_LT(std::abs(c.to - x), std::abs(gap) * 1e-3f);
    }
}

TEST(MathfSmoothDamp, ArrivingFastLandsOnTheGoalInsteadOfPassingIt) {
    float x = 0.f, v = 0.f;
    for (int i = 0; i < 10; ++i) x = Mathf::smoothDamp(x, 10.f, v, 0.3f, Mathf::kInfinity, kDt);
    // At more than 10 units a second one frame covers over 0.16, far beyond the 0.01 left to the
    // new goal.
    ASSERT_GT(v, 10.f);
    // The goal is suddenly just ahead: the spring's momentum would carry it past.
    const float goal = x + 0.01f;
    // Equality is exact: a step that would pass the goal returns the goal itself, and the velocity
    // drops to zero so the next call cannot carry it past.
    EXPECT_EQ(Mathf::smoothDamp(x, goal, v, 0.3f, Mathf::kInfinity, kDt), goal);
    EXPECT_EQ(v, 0.f);

    glm::vec3 p(0.f), pv(0.f);
    for (int i = 0; i < 10; ++i)
        p = Mathf::smoothDamp(p, glm::vec3(0, 0, 10), pv, 0.3f, Mathf::kInfinity, kDt);
    const glm::vec3 pGoal = p + glm::vec3(0, 0, 0.01f);
    EXPECT_EQ(Mathf::smoothDamp(p, pGoal, pv, 0.3f, Mathf::kInfinity, kDt), pGoal);
    EXPECT_EQ(pv, glm::vec3(0.f));

    // Long frames too.
    x = 0.f, v = 0.f;
    for (int i = 0; i < 5; ++i) {
        x = Mathf::smoothDamp(x, 1.f, v, 0.1f, Mathf::kInfinity, 0.5f);
        EXPECT_LE(x, 1.f);
    }
    EXPECT_NEAR(x, 1.f, 1e-3f);
}

TEST(MathfSmoothDamp, MaxSpeedCapsEveryStep) {
    float x = 0.f, v = 0.f;
    glm::vec3 p(0.f), pv(0.f);
    const glm::vec3 goal(60.f, 80.f, 0.f);
    for (int i = 0; i < 120; ++i) {
        const float before = x;
        const glm::vec3 pBefore = p;
        x = Mathf::smoothDamp(x, 100.f, v, 0.5f, 5.f, kDt);
        p = Mathf::smoothDamp(p, goal, pv, 0.5f, 5.f, kDt);
        // 5 units a second for 1/60 s allows 0.083 per step, with 0.1 percent for rounding. The
        // vector limit is on the length of the move, not on each component.
        ASSERT_LE(x - before, 5.f * kDt * 1.001f);
        ASSERT_LE(glm::distance(p, pBefore), 5.f * kDt * 1.001f);
    }
    // 120 steps are two seconds, so the cap allows 10 units at most; the lower bound rules out a
    // value that hardly moves.
    EXPECT_GT(x, 4.f);  // and it does move at close to that speed
    EXPECT_GT(glm::length(p), 4.f);
}

TEST(MathfSmoothDamp, VectorFollowStaysOnTheGoalSideAndConverges) {
    glm::vec3 p(1.f, 2.f, 3.f), v(0.f);
    const glm::vec3 start = p, goal(-4.f, 0.f, 9.f);
    for (int i = 0; i < 120; ++i) {
        p = Mathf::smoothDamp(p, goal, v, 0.3f, Mathf::kInfinity, kDt);
        ASSERT_GE(glm::dot(goal - p, goal - start), 0.f);
    }
    EXPECT_LT(glm::distance(p, goal), 0.01f);
}

TEST(MathfSmoothDamp, ZeroFrameTimeChangesNothing) {
    float v = 2.f;
    // A velocity found as distance over time would divide by zero here.
    EXPECT_EQ(Mathf::smoothDamp(3.f, 3.f, v, 0.2f, Mathf::kInfinity, 0.f), 3.f);
    EXPECT_EQ(v, 2.f);
    glm::vec3 pv(1.f);
    EXPECT_EQ(Mathf::smoothDamp(glm::vec3(1.f), glm::vec3(5.f), pv, 0.2f, Mathf::kInfinity, 0.f),
              glm::vec3(1.f));
    EXPECT_FALSE(std::isnan(pv.x));
}

TEST(MathfSmoothDamp, AngleTakesTheShortWayRound) {
    float a = 350.f, v = 0.f;
    for (int i = 0; i < 120; ++i) {
        const float before = a;
        a = Mathf::smoothDampAngle(a, 10.f, v, 0.2f, Mathf::kInfinity, kDt);
        ASSERT_GE(a, before);  // up through 360, never down through 180
    }
    // a ends near 370 rather than 10, because it climbs and is never wrapped; deltaAngle counts
    // the two as equal.
    EXPECT_NEAR(Mathf::deltaAngle(a, 10.f), 0.f, 0.01f);
}

struct AngleCase {
    float a, b, expected;
};

TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
    // Results lie above -180 and up to 180, so a half turn is +180 either way. From 10 to 350 is
    // 340, less 360 gives -20.
    const AngleCase cases[] = {{0, 90, 90},     {0, 270, -90}, {350, 10, 20},   {10, 350, -20},
                               {0, 180, 180},   {180, 0, 180}, {0, -180, 180},  {0, 540, 180},
                               {720, -30, -30}, {45, 45, 0},   {-170, 170, -20}};
    for (const AngleCase& c : cases)
        EXPECT_NEAR(Mathf::deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
}

TEST(MathfAngles, RepeatWrapsIntoTheLength) {
    // Results run from 0 up to but not including the length: -1 in 3 gives 2. For -1e-9, adding
    // 360 rounds to 360 itself in float, which must come out as 0.
    const AngleCase cases[] = {{5, 3, 2},        {-1, 3, 2},       {3, 3, 0},
                               {-3, 3, 0},       {7.5f, 2.5f, 0},  {370, 360, 10},
                               {-1e-9f, 360, 0}, {0.25f, 1, 0.25f}};
    for (const AngleCase& c : cases)
        EXPECT_NEAR(Mathf::repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
}

TEST(MathfAngles, LerpAngleAndAngleBetweenDirections) {
    EXPECT_NEAR(Mathf::lerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(Mathf::lerpAngle(0.f, 90.f, 2.f), 90.f, 1e-4f);
    EXPECT_NEAR(Mathf::angle(glm::vec3(1, 0, 0), glm::vec3(0, 3, 0)), 90.f, 1e-4f);
    EXPECT_NEAR(Mathf::angle(glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0)), 180.f, 1e-3f);
    EXPECT_NEAR(Mathf::angle(glm::vec3(1, 1, 0), glm::vec3(1, 0, 0)), 45.f, 1e-4f);
    EXPECT_EQ(Mathf::angle(glm::vec3(0.f), glm::vec3(1, 0, 0)), 0.f);
}

TEST(MathfSteps, MoveTowardsAndInverseLerp) {
    EXPECT_EQ(Mathf::moveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::moveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_EQ(Mathf::moveTowards(10.f, 0.f, 4.f), 6.f);
    // 2 of the 5 units to the target is 0.4 of (3, 4), which gives (1.2, 1.6).
    const glm::vec3 step = Mathf::moveTowards(glm::vec3(0.f), glm::vec3(3, 4, 0), 2.f);
    EXPECT_NEAR(step.x, 1.2f, 1e-6f);
    EXPECT_NEAR(step.y, 1.6f, 1e-6f);
    EXPECT_EQ(Mathf::moveTowards(glm::vec3(0.f), glm::vec3(3, 4, 0), 5.f), glm::vec3(3, 4, 0));
    EXPECT_EQ(Mathf::inverseLerp(2.f, 4.f, 3.f), 0.5f);
    EXPECT_EQ(Mathf::inverseLerp(2.f, 4.f, 10.f), 1.f);
    EXPECT_EQ(Mathf::inverseLerp(2.f, 2.f, 3.f), 0.f);
    EXPECT_EQ(Mathf::clamp01(-0.5f), 0.f);
}

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(MathfRotations, RotateTowardsStepsByAtMostTheGivenAngle) {
    const glm::quat from(1, 0, 0, 0), to = yaw(90.f);
    const glm::quat step = Mathf::rotateTowards(from, to, 30.f);
    EXPECT_NEAR(Mathf::angle(from, step), 30.f, 0.05f);
    EXPECT_NEAR(Mathf::angle(step, to), 60.f, 0.05f);
    EXPECT_LT(Mathf::angle(Mathf::rotateTowards(from, to, 120.f), to), 0.01f);
    // The short way round: -q is the same rotation.
    EXPECT_NEAR(Mathf::angle(from, Mathf::rotateTowards(from, -to, 30.f)), 30.f, 0.05f);
    EXPECT_LT(Mathf::angle(Mathf::slerp(from, to, 2.f), to), 0.01f);
    EXPECT_LT(Mathf::angle(Mathf::slerp(from, to, 0.5f), yaw(45.f)), 0.01f);
}

TEST(MathfRotations, LookRotationPointsPlusZAlongForward) {
    const glm::vec3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}};
    for (const glm::vec3& f : forwards) {
        const glm::quat q = Mathf::lookRotation(f);
        EXPECT_LT(glm::distance(q * glm::vec3(0, 0, 1), glm::normalize(f)), 1e-5f);
        EXPECT_NEAR(glm::dot(q * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.f, 1e-5f);  // no roll
        // A level right axis also fits an upside-down pose, which this rules out.
        EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.f);
    }
    // The same rotation Transform::lookAt gives.
    engine::World world;
    auto& o = world.scene().createObject("Looker");
    // The point equals the direction only for an object at the origin.
    o.transform().lookAt(glm::vec3(3, 1, -2));
    EXPECT_LT(Mathf::angle(o.transform().rotation(), Mathf::lookRotation(glm::vec3(3, 1, -2))),
              0.01f);
    // Yaw 90 faces +x, as in the editor's Euler angles.
    EXPECT_LT(Mathf::angle(Mathf::lookRotation(glm::vec3(1, 0, 0)),
                           engine::quatFromEulerDegrees({0, 90, 0})),
              0.01f);
    // Degenerate input still gives a usable rotation.
    EXPECT_EQ(Mathf::lookRotation(glm::vec3(0.f)), glm::quat(1, 0, 0, 0));
    // Straight up is parallel to the world's up axis, so their cross product gives no right axis;
    // only the forward direction is checked.
    EXPECT_LT(glm::distance(Mathf::lookRotation(glm::vec3(0, 2, 0)) * glm::vec3(0, 0, 1),
                            glm::vec3(0, 1, 0)),
              1e-5f);
}

TEST(MathfRandom, InsideUnitSphereFillsTheBallEvenlyAndRepeatsWithTheSeed) {
    engine::Random a(42), b(42);
    glm::vec3 sum(0.f);
    int inner = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = Mathf::randomInsideUnitSphere(a);
        ASSERT_LE(glm::length(p), 1.f + 1e-6f);
        ASSERT_EQ(p, Mathf::randomInsideUnitSphere(b));
        sum += p;
        // Drawing the radius evenly would put half of the points in here.
        inner += glm::length(p) < 0.5f ? 1 : 0;
    }
    // Each axis of the mean scatters by about 0.447 / sqrt(20000) = 0.003, so 0.02 is far outside
    // chance.
    EXPECT_LT(glm::length(sum / float(n)), 0.02f);
    // Even density: the inner half-radius ball holds 1/8 of the volume.
    EXPECT_NEAR(inner / float(n), 0.125f, 0.01f);
}

TEST(MathfNoise, PerlinStaysInZeroToOneAndVariesSmoothly) {
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.137f - 13.f, y = j * 0.173f - 17.f;
            const float v = Mathf::perlinNoise(x, y);
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
            // A jump at a cell border would break this bound, which allows a slope of up to 5.
            ASSERT_LT(std::abs(Mathf::perlinNoise(x + 0.01f, y) - v), 0.05f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_GT(hi - lo, 0.5f);
    // Gradient noise is zero at whole coordinates, which maps to the middle of the range.
    EXPECT_FLOAT_EQ(Mathf::perlinNoise(3.f, -7.f), 0.5f);
}

}  // namespace
