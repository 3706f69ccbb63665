/*
 * Starts coroutines on a Host component and steps a World by hand to pin down when each wait
 * resumes and what ends a routine. The tests run a zero-length frame first, call Routines::start,
 * then advance frames and read counters or marks. Routines write to the test's locals through
 * references, so those locals must outlive the frames that resume them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/routines.h"
#include "support/test_support.h"

namespace {

class Host : public engine::Component {};

// Frames at 0.1 s make the arithmetic of waits easy to read.
constexpr float kDt = 0.1f;

struct RoutineTest : ::testing::Test {
    engine::World world;
    Host& host = world.scene().createObject("Host").addComponent<Host>();
    std::vector<std::pair<std::string, float>> marks;

    void mark(const std::string& what) {
        marks.emplace_back(what, world.clock().realtimeSinceStartup);
    }
    // Adding a half before the cast rounds to the nearest frame, so a quotient just under a whole
    // number does not lose one.
    void run(float seconds) {
        testing_support::runFrames(world, static_cast<int>(seconds / kDt + 0.5f), kDt);
    }
};

engine::Routine gameAndRealWaits(RoutineTest& t) {
    co_await engine::WaitSeconds{1.f};
    t.mark("game 1s");
    co_await engine::WaitRealtimeSeconds{1.f};
    t.mark("real 1s");
}

// Each 0.1 s frame adds 0.05 s of game time, so the first wait takes 20 frames (2 s real) and the
// second 10 more.
TEST_F(RoutineTest, GameClockWaitsStretchUnderTimeScaleAndRealTimeWaitsDoNot) {
    world.frame(0.f);
    world.clock().setTimeScale(0.5f);
    engine::Routines::start(host, gameAndRealWaits(*this));
    run(4.f);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].second, 2.0f, 1e-4f);  // 1 s of game time at half speed
    EXPECT_NEAR(marks[1].second, 3.0f, 1e-4f);  // then 1 real second
}

engine::Routine countSteps(int& fixed, int& frames, int n) {
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitNextFixedStep{};
        ++fixed;
    }
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitNextFrame{};
        ++frames;
    }
}

// The third fixed step moves the routine on to its frame waits, yet that same frame does not count
// as the next one. Frames of zero length still do.
TEST_F(RoutineTest, NextStepAndNextFrameWaitsResumeOncePerStepAndFrame) {
    int fixed = 0, frames = 0;
    world.frame(0.f);
    engine::Routines::start(host, countSteps(fixed, frames, 3));
    world.frame(0.06f);  // three fixed steps in one frame
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(frames, 0);
    world.frame(0.f);
    world.frame(0.f);
    EXPECT_EQ(frames, 2);
}

struct Countdown : engine::PolledWait {
    int asks = 0;
    int remaining;
    explicit Countdown(int n) : remaining(n) {}
    // From 3 the count goes 2, 1, 0, so the third ask ends the wait.
    bool keepWaiting() override {
        ++asks;
        return --remaining > 0;
    }
};

engine::Routine waitOn(Countdown& c, bool& done) {
    co_await c;
    done = true;
}

TEST_F(RoutineTest, PolledWaitIsAskedOnceAFrameStartingTheNextFrame) {
    Countdown c(3);
    bool done = false;
    world.frame(0.f);
    engine::Routines::start(host, waitOn(c, done));
    EXPECT_EQ(c.asks, 0);  // begun this frame: first asked in the next
    world.frame(kDt);
    world.frame(kDt);
    EXPECT_FALSE(done);
    world.frame(kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(c.asks, 3);
}

engine::Routine forever(int& ticks) {
    for (;;) {
        co_await engine::WaitNextFrame{};
        ++ticks;
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponentAndByHandle) {
    int a = 0, b = 0;
    world.frame(0.f);
    engine::RoutineHandle ha = engine::Routines::start(host, forever(a));
    engine::Routines::start(host, forever(b));
    world.frame(kDt);
    engine::Routines::stop(ha);
    world.frame(kDt);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Disabling the owner ends b's routine, which nobody stopped by handle.
    host.setEnabled(false);
    world.frame(kDt);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(world.module<engine::RoutineScheduler>()->activeCount(), 0u);
    // A disabled component cannot start one.
    EXPECT_FALSE(engine::Routines::start(host, forever(a)));
}

engine::Routine throwsAfterAWait() {
    // Waiting first puts the throw inside a later world.frame, not inside start.
    co_await engine::WaitNextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AFaultInsideARoutineIsLoggedWithItsOwner) {
    testing_support::LogCapture log;
    world.frame(0.f);
    engine::Routines::start(host, throwsAfterAWait());
    world.frame(kDt);
    EXPECT_TRUE(log.hasError("/Host"));
    EXPECT_TRUE(log.hasError("boom"));
    EXPECT_EQ(world.module<engine::RoutineScheduler>()->activeCount(), 0u);
}

}  // namespace
