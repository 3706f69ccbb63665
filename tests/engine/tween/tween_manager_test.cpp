/*
 * Drives tweens through a real World in steps of 1/60 s and checks the values, callbacks and
 * lifetimes they produce. A test starts tweens on the fixture's box or on the world, moves the
 * game clock on with runTo, then reads transforms, the shared completion count or a log capture.
 * Tweens started in a test body count from game time 0, because the fixture has already run one
 * zero-length frame. Intermediate values get a tolerance of about one frame's movement, while most
 * end values are compared exactly, since a tween must land on its goal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "support/test_support.h"

namespace {

using engine::EaseType;
using engine::Tween;

// Float sums of 1/60 drift slightly, which is why runTo stops 1e-5 s early: without that margin an
// error in the last digits could cost an extra frame and shift the checks made one frame before an
// end.
constexpr float kDt = 1.f / 60.f;

struct TweenTest : ::testing::Test {
    engine::World world;
    engine::GameObject& box = world.scene().createObject("Box");
    int completions = 0;

    TweenTest() { world.frame(0.f); }  // tweens below start at game time 0

    // Frames of 1/60 s until the game clock reaches `t`.
    void runTo(float t) {
        while (world.clock().time < t - 1e-5f) world.frame(kDt);
    }
    // The callback holds the fixture pointer and adds to one shared counter, so a test that gives
    // it to several tweens sees their total, not which one finished.
    std::function<void()> countCompletion() {
        return [this] { ++completions; };
    }
    float x() const { return box.transform().localPosition().x; }
    float y() const { return box.transform().localPosition().y; }
};

// One frame moves x by 4/60, about 0.067, so 0.1 at the halfway point allows for a frame either
// way. The goal itself is compared exactly. Running on to 2 s shows that completion is not raised
// a second time.
TEST_F(TweenTest, OneSecondMoveIsHalfwayAtHalfTimeAndExactlyThereAtOneSecond) {
    const glm::vec3 goal(4.f, -2.f, 8.f);
    const int id = Tween::move(box, goal, 1.f).setOnComplete(countCompletion());
    EXPECT_NE(id, 0);
    runTo(0.5f);
    EXPECT_NEAR(box.transform().position().x, 2.f, 0.1f);
    runTo(1.f - kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tween::isTweening(world, id));
    runTo(1.f);
    EXPECT_EQ(box.transform().position(), goal);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::isTweening(world, id));
    runTo(2.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, HalfTimeScaleStretchesASecondToTwoRealSeconds) {
    world.clock().setTimeScale(0.5f);
    Tween::moveLocal(box, {1.f, 0.f, 0.f}, 1.f).setOnComplete(countCompletion());
    int frames = 0;
    // The cap of 1000 frames turns a tween that never completes into a failed expectation instead
    // of an endless loop. At half speed a frame adds 1/120 s of game time, hence 120 frames.
    while (completions == 0 && frames < 1000) {
        world.frame(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_NEAR(world.clock().realtimeSinceStartup, 2.f, 1e-4f);
    EXPECT_EQ(x(), 1.f);
}

// The parent sits at x 10 with scale 2, so world x 12 is local x 1 (10 + 2 * 1). The same number
// given to moveLocal is taken as it stands, in the parent's frame.
TEST_F(TweenTest, MovesInAWorldOrLocalFrameUnderAParent) {
    auto& parent = world.scene().createObject("Parent");
    parent.transform().setLocalPosition({10.f, 0.f, 0.f});
    parent.transform().setLocalScale(glm::vec3(2.f));
    auto& a = world.scene().createObject("A", &parent.transform());
    auto& b = world.scene().createObject("B", &parent.transform());
    Tween::move(a, {12.f, 0.f, 0.f}, 0.5f);
    Tween::moveLocal(b, {12.f, 0.f, 0.f}, 0.5f);
    runTo(0.5f);
    EXPECT_NEAR(a.transform().position().x, 12.f, 1e-5f);
    EXPECT_NEAR(a.transform().localPosition().x, 1.f, 1e-5f);
    EXPECT_EQ(b.transform().localPosition().x, 12.f);
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOtherMotion) {
    box.transform().setLocalPosition({1.f, 0.f, 3.f});
    box.transform().setLocalScale({1.f, 1.f, 1.f});
    Tween::moveLocalY(box, 2.f, 1.f);
    Tween::scaleZ(box, 0.5f, 1.f);
    runTo(0.5f);
    // Plays the part of other code moving the box mid-tween. It passes the current y back so that
    // only x changes; the y tween must then keep x at 5 rather than restore the 1 it began with.
    box.transform().setLocalPosition({5.f, box.transform().localPosition().y, 3.f});
    runTo(1.f);
    EXPECT_EQ(box.transform().localPosition(), glm::vec3(5.f, 2.f, 3.f));
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.f, 1.f, 0.5f));
}

// Quadratic ease-in gives 0.5 * 0.5 = 0.25 at half time. One frame later it would be about 0.267,
// still inside the 0.02 allowed.
TEST_F(TweenTest, EaseShapesTheProgress) {
    Tween::moveLocal(box, {1.f, 0.f, 0.f}, 1.f).setEase(EaseType::easeInQuad);
    runTo(0.5f);
    EXPECT_NEAR(x(), 0.25f, 0.02f);
    runTo(1.f);
    EXPECT_EQ(x(), 1.f);
}

TEST_F(TweenTest, ValueRampsReportEveryStepFromStartToEnd) {
    std::vector<float> seen;
    engine::Color colour{};
    Tween::value(box, 0.f, 10.f, 0.5f, [&](float v) { seen.push_back(v); });
    Tween::value(box, engine::Color{1.f, 0.f, 0.f, 1.f}, engine::Color{0.f, 0.f, 1.f, 0.f}, 0.5f,
                 [&](const engine::Color& c) { colour = c; });
    world.frame(kDt);  // the start frame is past; this is the first step
    runTo(0.25f);
    EXPECT_NEAR(colour.r, 0.5f, 0.04f);
    EXPECT_NEAR(colour.b, 0.5f, 0.04f);
    runTo(1.f);
    // Half a second is 30 frames, and the clock has gone on to 1 s by now, so the count also shows
    // that no step is reported after the end value.
    ASSERT_EQ(seen.size(), 30u);  // frames 1..30
    EXPECT_GT(seen.front(), 0.f);
    EXPECT_EQ(seen.back(), 10.f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(colour, (engine::Color{0.f, 0.f, 1.f, 0.f}));
}

TEST_F(TweenTest, StartFrameAppliesTheStartValue) {
    std::vector<float> seen;
    // Started inside a frame (as game code does), before the tween stage.
    struct Starter : engine::Component {
        std::function<void()> fn;
        void update() override {
            // The exchange empties fn before calling it, so later updates find nothing to run and
            // one tween is started, not one per frame.
            if (fn) std::exchange(fn, nullptr)();
        }
    };
    auto& starter = box.addComponent<Starter>();
    starter.fn = [&] { Tween::value(box, 3.f, 4.f, 1.f, [&](float v) { seen.push_back(v); }); };
    world.frame(kDt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 3.f);
    // Read after the frame that started the tween, so the full second is measured from that
    // frame's game time and the start step does not use up any of it.
    const float started = world.clock().time;
    runTo(started + 1.f - kDt);
    EXPECT_LT(seen.back(), 4.f);
    runTo(started + 1.f);
    EXPECT_EQ(seen.back(), 4.f);
}

// The curve is in the holder's local space. With these points the midpoint is x = (1 + 3 + 0 + 0)
// / 8 = 0.5 and y = (0 + 15 + 6 + 1.4) / 8 = 2.8, well off the straight line between the ends.
TEST_F(TweenTest, BezierStartsAndEndsOnItsEndPointsAndPassesTheWeightedMidpoint) {
    auto& holder = world.scene().createObject("Holder");
    holder.transform().setLocalPosition({100.f, 0.f, 0.f});
    auto& item = world.scene().createObject("Item", &holder.transform());
    const engine::BezierPoints curve{glm::vec3(1.f, 0.f, 0.f), glm::vec3(1.f, 5.f, 0.f),
                                     glm::vec3(0.f, 2.f, 0.f), glm::vec3(0.f, 1.4f, 0.f)};
    Tween::moveLocalBezier(item, curve, 0.4f);
    world.frame(0.f);  // the start step, no time passed
    EXPECT_EQ(item.transform().localPosition(), curve[0]);
    runTo(0.2f);
    // B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8.
    const glm::vec3 mid = (curve[0] + 3.f * curve[1] + 3.f * curve[2] + curve[3]) / 8.f;
    EXPECT_NEAR(glm::distance(item.transform().localPosition(), mid), 0.f, 1e-4f);
    runTo(0.4f);
    EXPECT_EQ(item.transform().localPosition(), curve[3]);
    // Local x ends at 0, so the world position is the holder's own x of 100. A curve applied in
    // world space would fail here.
    EXPECT_NEAR(item.transform().position().x, 100.f, 1e-5f);
}

TEST_F(TweenTest, RotateAroundLocalTurnsRelativeToTheStartRotation) {
    box.transform().setLocalRotation(engine::quatFromEulerDegrees({0.f, 0.f, 30.f}));
    const glm::quat startRotation = box.transform().localRotation();
    Tween::rotateAroundLocal(box, {0.f, 1.f, 0.f}, 90.f, 1.f);
    runTo(0.5f);
    // The turn is multiplied on the right of the start rotation, which makes it a turn about the
    // box's own y axis, already tilted by 30 degrees. Swapping the factors would describe a turn
    // about the parent's y axis.
    const glm::quat half = startRotation * glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0));
    EXPECT_LT(engine::Mathf::angle(box.transform().localRotation(), half), 0.5f);
    runTo(1.f);
    const glm::quat full = startRotation * glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    EXPECT_LT(engine::Mathf::angle(box.transform().localRotation(), full), 0.01f);
}

// A count is a number of round trips, so completion falls at count * 2 * legSeconds: 3 trips with
// legs of 0.1 s end at 0.6 s. A count of -1 repeats without end.
struct PingPongCase {
    int count;
    float legSeconds;
    float completesAt;  // game seconds; negative: never
};

TEST_F(TweenTest, PingPongCountsRoundTrips) {
    const PingPongCase cases[] = {
        {1, 0.5f, 1.f}, {2, 0.25f, 1.f}, {3, 0.1f, 0.6f}, {-1, 0.5f, -1.f}};
    for (const PingPongCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        box.transform().setLocalPosition(glm::vec3(0.f));
        completions = 0;
        // The clock is not reset between cases, so the times in the table are offsets from here.
        const float t0 = world.clock().time;
        const int id = Tween::moveLocalY(box, 1.f, c.legSeconds)
                           .setLoopPingPong(c.count)
                           .setOnComplete(countCompletion());
        runTo(t0 + c.legSeconds);
        EXPECT_NEAR(y(), 1.f, 1e-4f);  // at the far end after one leg
        // This moment can fall between frames. With legs of 0.25 s it is 22.5 frames in, so runTo
        // stops at the 23rd and y is about 0.467, which the 0.05 tolerance covers.
        runTo(t0 + 1.5f * c.legSeconds);
        EXPECT_NEAR(y(), 0.5f, 0.05f);  // halfway back
        if (c.completesAt > 0.f) {
            runTo(t0 + c.completesAt - kDt);
            EXPECT_EQ(completions, 0);
            runTo(t0 + c.completesAt);
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(y(), 0.f);  // back where it began
            EXPECT_FALSE(Tween::isTweening(world, id));
        } else {
            // A round trip takes 1 s here, so 20.25 s is a quarter into the 21st trip: halfway
            // out, at 0.5.
            runTo(t0 + 20.25f);
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(Tween::isTweening(world, id));
            EXPECT_NEAR(y(), 0.5f, 0.05f);
            // Without a cancel this tween would keep writing y, and would disturb a case added
            // after it.
            Tween::cancel(world, id);
        }
    }
}

// The angle between two rotations peaks at 180 degrees, which a full turn reaches halfway through
// its first leg. Both legs together take 1 s.
TEST_F(TweenTest, PingPongRotationTurnsThereAndBack) {
    Tween::rotateAroundLocal(box, {0.f, 1.f, 0.f}, 360.f, 0.5f)
        .setLoopPingPong(1)
        .setOnComplete(countCompletion());
    runTo(0.25f);
    EXPECT_GT(engine::Mathf::angle(box.transform().localRotation(), glm::quat(1, 0, 0, 0)), 170.f);
    runTo(1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(engine::Mathf::angle(box.transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    float firedAt = -1.f;
    Tween::delayedCall(world, 0.5f, [&] {
        ++calls;
        firedAt = world.clock().time;
    });
    runTo(0.5f - kDt);
    EXPECT_EQ(calls, 0);
    runTo(3.f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(firedAt, 0.5f, 1e-4f);
}

// With the start read after the delay, the move runs from 6 to 10 and is at 8 halfway. Had it been
// read when the tween was created, x would be 5 at that point. The delay adds to the duration, so
// the end is at 1.5 s.
TEST_F(TweenTest, DelayWaitsThenReadsTheStartValuesAndCallsOnStart) {
    float startedAt = -1.f;
    Tween::moveLocal(box, {10.f, 0.f, 0.f}, 1.f).setDelay(0.5f).setOnStart([&] {
        startedAt = world.clock().time;
    });
    runTo(0.25f);
    EXPECT_EQ(x(), 0.f);
    box.transform().setLocalPosition(
        {6.f, 0.f, 0.f});  // moved during the delay: the tween starts here
    runTo(0.5f);
    EXPECT_NEAR(startedAt, 0.5f, 1e-4f);
    runTo(1.f);
    EXPECT_NEAR(x(), 8.f, 0.1f);
    runTo(1.5f);
    EXPECT_EQ(x(), 10.f);
}

// Cancelling by id ends one tween, cancelling by object ends those still running on it. The single
// completion left at the end is the other object's.
TEST_F(TweenTest, CancelStopsWithoutCompletion) {
    auto& other = world.scene().createObject("Other");
    const int a = Tween::moveLocal(box, {1.f, 0.f, 0.f}, 1.f).setOnComplete(countCompletion());
    Tween::scale(box, glm::vec3(2.f), 1.f).setOnComplete(countCompletion());
    const int c = Tween::moveLocal(other, {1.f, 0.f, 0.f}, 1.f).setOnComplete(countCompletion());
    runTo(0.5f);
    const float frozen = x();
    Tween::cancel(world, a);
    Tween::cancel(world, a);      // again: harmless
    Tween::cancel(world, 0);      // the "no tween" id
    Tween::cancel(world, 99999);  // never issued
    EXPECT_FALSE(Tween::isTweening(world, a));
    EXPECT_TRUE(Tween::isTweening(world, c));
    Tween::cancel(box);  // the scale goes too, the other object's tween stays
    runTo(2.f);
    EXPECT_EQ(x(), frozen);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other.transform().localPosition().x, 1.f);
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweensSilently) {
    testing_support::LogCapture log;
    int steps = 0;
    const int id =
        Tween::value(box, 0.f, 1.f, 1.f, [&](float) { ++steps; }).setOnComplete(countCompletion());
    Tween::delayedCall(box, 0.8f, countCompletion());
    runTo(0.5f);
    world.scene().destroy(box);
    world.frame(kDt);  // destruction takes effect at the end of this frame
    // Taken after the frame that carries out the destruction, because the tween may still step
    // during that frame. The delayed call was due at 0.8 s, so it is pending when its object goes
    // and must not fire either.
    const int stepsAtDeath = steps;
    EXPECT_FALSE(Tween::isTweening(world, id));
    runTo(2.f);
    EXPECT_EQ(steps, stepsAtDeath);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
    // A callback cancelling its own tween, and completions chaining the next tween: the camera's
    // show-and-return runs this way.
    int selfCancelSteps = 0;
    // Captured by reference because the id is known only once the whole chain below has returned.
    // The callback first runs in a later frame, when selfId already holds it.
    int selfId = 0;
    selfId = Tween::value(box, 0.f, 1.f, 1.f, [&](float) {
                 if (++selfCancelSteps == 3) Tween::cancel(world, selfId);
             }).setOnComplete(countCompletion());

    std::vector<std::string> journal;
    // The legs follow one another: out at about 0.25 s, held at 0.5 s, back at 0.75 s, all before
    // the check at 1 s. Each nested callback starts its tween from inside the manager's own pass.
    Tween::moveLocal(box, {1.f, 0.f, 0.f}, 0.25f).setOnComplete([&] {
        journal.push_back("out");
        Tween::delayedCall(box, 0.25f, [&] {
            journal.push_back("held");
            Tween::moveLocal(box, {0.f, 0.f, 0.f}, 0.25f).setOnComplete([&] {
                journal.push_back("back");
            });
        });
    });
    // Plenty of fresh starts while records are in use, to force the pool to grow mid-pass.
    Tween::value(box, 0.f, 1.f, 0.1f, [&](float) {
        // The ramp lasts about six frames, so this starts around 300 calls with no delay, on top
        // of the tweens already running.
        for (int i = 0; i < 50; ++i) Tween::delayedCall(box, 0.f, [] {});
    });
    runTo(1.f);
    EXPECT_EQ(selfCancelSteps, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"out", "held", "back"}));
    EXPECT_EQ(x(), 0.f);
    runTo(1.2f);
    // Finished, cancelled and zero-delay tweens must all have left the running count, or it would
    // creep up as a game goes on.
    EXPECT_EQ(world.module<engine::TweenManager>()->runningCount(), 0);
}

// The throw comes a little after 0.2 s. If the failed tween stayed alive, the remaining steps
// would throw too and log dozens of errors instead of one. The move on the same box must still
// reach its goal.
TEST_F(TweenTest, FailingCallbackIsReportedOnceAndOnlyItsTweenStops) {
    testing_support::LogCapture log;
    Tween::value(box, 0.f, 1.f, 1.f, [](float v) {
        if (v > 0.2f) throw std::runtime_error("bar is missing");
    });
    Tween::moveLocal(box, {1.f, 0.f, 0.f}, 1.f);
    runTo(1.f);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("/Box"));
    EXPECT_TRUE(log.hasError("bar is missing"));
    EXPECT_EQ(x(), 1.f);
}

TEST_F(TweenTest, ReplacingTheSceneDropsEveryTween) {
    int calls = 0;
    Tween::delayedCall(world, 0.5f, [&] { ++calls; });
    Tween::moveLocal(box, {1.f, 0.f, 0.f}, 1.f);
    // The delayed call belongs to the world, not to an object, and is dropped all the same. The
    // count is checked before another frame runs. Since box belongs to the replaced scene, nothing
    // below touches it.
    world.setScene(std::make_unique<engine::Scene>("Next"));
    EXPECT_EQ(world.module<engine::TweenManager>()->runningCount(), 0);
    runTo(1.f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
