/*
 * Runs pooled waits inside routines and checks when they end and how many the world's pool holds.
 * Each routine writes the clock's reading once its wait is over, so a value still at -1 means it
 * has not got there. A wait leaves the pool when its routine starts and goes back when it
 * finishes.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/routine/routines.h"
#include "game/core/game_manager.h"
#include "support/test_support.h"

namespace {

using Waits = game::BetterWaitForSeconds;

class Host : public engine::Component {};

engine::Routine realtimeWait(engine::World& world, float seconds, float& endedAt) {
    co_await Waits::WaitRealtime(world, seconds);
    endedAt = world.clock().realtimeSinceStartup;
}

engine::Routine gameWait(engine::World& world, float seconds, float& endedAt) {
    co_await Waits::Wait(world, seconds);
    endedAt = world.clock().time;
}

TEST(WaitPoolTest, RealTimeWaitsIgnoreTheSlowedClockAndGameWaitsFollowIt) {
    engine::World world;
    Host& host = world.scene().createObject("H").addComponent<Host>();
    world.frame(0.f);
    world.clock().setTimeScale(0.5f);
    float real = -1, game = -1;
    engine::Routines::start(host, realtimeWait(world, 2.f, real));
    engine::Routines::start(host, gameWait(world, 2.f, game));
    // Fifty frames of 0.1 make 5 real seconds but 2.5 game seconds at half speed, enough for both
    // waits.
    testing_support::runFrames(world, 50, 0.1f);
    EXPECT_NEAR(real, 2.f, 1e-4f);
    EXPECT_NEAR(game, 2.f, 1e-4f);  // in game seconds, i.e. after 4 real seconds
    EXPECT_NEAR(world.clock().realtimeSinceStartup, 5.f, 1e-4f);
}

TEST(WaitPoolTest, MoreWaitsThanThePoolHoldsGrowItAndAllReturn) {
    engine::World world;
    Host& host = world.scene().createObject("H").addComponent<Host>();
    world.frame(0.f);
    // Each world starts with its own full pool, whatever other worlds have taken.
    const std::size_t held = Waits::realtimePoolSize(world);
    EXPECT_EQ(held, static_cast<std::size_t>(Waits::POOL_INITIAL_SIZE));
    // Sized once up front, since each routine keeps a reference to its own element until it ends.
    std::vector<float> ends(held + 1, -1.f);
    for (std::size_t i = 0; i < ends.size(); ++i)
        engine::Routines::start(host, realtimeWait(world, 1.f, ends[i]));
    // Starting runs each routine up to its wait, so the pool is drained before a frame passes.
    EXPECT_EQ(Waits::realtimePoolSize(world), 0u);
    testing_support::runFrames(world, 15, 0.1f);
    for (float e : ends) EXPECT_NEAR(e, 1.f, 1e-4f);
    EXPECT_EQ(Waits::realtimePoolSize(world), held + 1);
}

TEST(WaitPoolTest, AWaitWhoseRoutineStopsDoesNotComeBack) {
    engine::World world;
    Host& host = world.scene().createObject("H").addComponent<Host>();
    world.frame(0.f);
    const std::size_t held = Waits::gamePoolSize(world);
    float end = -1.f;
    engine::RoutineHandle h = engine::Routines::start(host, gameWait(world, 1.f, end));
    engine::Routines::stop(h);
    testing_support::runFrames(world, 15, 0.1f);
    EXPECT_EQ(end, -1.f);
    // The stopped wait is lost to the pool, which stays one short.
    EXPECT_EQ(Waits::gamePoolSize(world), held - 1);
}

}  // namespace
