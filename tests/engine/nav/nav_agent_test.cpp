/*
 * Drives one agent through a world without a baked mesh and checks walking, braking, stopping,
 * switching off and calls by name. The fixture's members build on each other in order: the world,
 * then an object in its scene, then the agent on that object. The walking tests give a
 * destination, run frames and compare positions, so their limits depend on the number of frames
 * run.
 */
#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "support/test_support.h"

using engine::NavAgent;
using testing_support::runFrames;

namespace {

// A scene with nothing walkable: the agent walks straight.
struct StraightAgent : ::testing::Test {
    engine::World world;
    engine::GameObject& object = world.scene().createObject("Unit");
    NavAgent& agent = object.addComponent<NavAgent>();

    glm::vec3 position() const { return object.transform().position(); }
};

TEST_F(StraightAgent, WalksToItsDestinationAndHaltsShortByTheStoppingDistance) {
    // Rest is expected at 6 - 1 = 5, with a remaining distance of 1. The look after 60 frames
    // catches the agent still on its way, past 1 but not past 2.
    agent.speed = 2.f;
    agent.stoppingDistance = 1.f;
    ASSERT_TRUE(agent.setDestination({6.f, 0.f, 0.f}));
    runFrames(world, 60);
    // Never faster than its speed.
    EXPECT_LE(position().x, 2.f + 1e-3f);
    EXPECT_GT(position().x, 1.f);
    runFrames(world, 300);
    EXPECT_NEAR(position().x, 5.f, 0.01f);
    EXPECT_NEAR(agent.remainingDistance(), 1.f, 0.01f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
    // It turned to face the way it walked.
    EXPECT_NEAR(object.transform().forward().x, 1.f, 1e-3f);
}

TEST_F(StraightAgent, StopKeepsTheDestinationAndResumeWalksOn) {
    agent.setDestination({10.f, 0.f, 0.f});
    runFrames(world, 30);
    agent.stop();
    EXPECT_TRUE(agent.isStopped());
    runFrames(world, 60);  // brakes to rest
    const float haltedAt = position().x;
    runFrames(world, 60);
    EXPECT_FLOAT_EQ(position().x, haltedAt);
    EXPECT_TRUE(agent.hasPath());
    agent.resume();
    runFrames(world, 600);
    EXPECT_NEAR(position().x, 10.f, 0.01f);
}

TEST_F(StraightAgent, ADisabledAgentStandsAndWalksOnWhenEnabledAgain) {
    agent.setDestination({4.f, 0.f, 0.f});
    // Disabled before the first frame, so x must still be exactly 0. The destination is not given
    // again and has to survive the pause.
    agent.setEnabled(false);
    runFrames(world, 120);
    EXPECT_EQ(position().x, 0.f);
    agent.setEnabled(true);
    runFrames(world, 300);
    EXPECT_NEAR(position().x, 4.f, 0.01f);
}

TEST_F(StraightAgent, OperationsAndFieldsAreReachableByName) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find("NavAgent");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"speed", "stoppingDistance", "radius", "isStopped", "destination"})
        EXPECT_NE(info->field(field), nullptr) << field;
    // The outer array is the argument list, the inner one the single vector argument.
    engine::invokeMethod(agent, *info->method("setDestination"),
                         nlohmann::json::array({nlohmann::json::array({3, 0, 0})}));
    engine::invokeMethod(agent, *info->method("stop"));
    EXPECT_TRUE(agent.isStopped());
    EXPECT_EQ(agent.destination(), glm::vec3(3.f, 0.f, 0.f));
    engine::invokeMethod(agent, *info->method("resume"));
    EXPECT_FALSE(agent.isStopped());
}

}  // namespace
