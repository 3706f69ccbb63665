/*
 * Runs the player prefab from its scene file and checks how stick input, game state and death
 * drive PlayerController. Field collects the components the tests read, connects a death counter
 * and lets the body settle on the ground. A test normally calls StartGame first, because the stick
 * has no effect before that, then sets the stick and advances frames so that input reaches the
 * body and the animator. Death, respawn and win are triggered through Health and GameManager, so
 * the links between those components are covered as well.
 */
#include "game/player/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/player/health.h"
#include "game/resources/stack_controller.h"
#include "support/game_rig.h"

namespace {

using game::PlayerController;
using game_rig::runFor;
using State = PlayerController::AnimState;

// The player prefab on open ground with the on-screen stick, loaded from its scene file.
struct Field : game_rig::PlayerField {
    PlayerController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::UIImage* background = nullptr;
    engine::UIImage* handle = nullptr;
    engine::Animator* animator = nullptr;
    int deaths = 0;

    Field() {
        // If the base could not provide a player, the pointers stay null and the rest of the
        // setup, which dereferences them, is skipped.
        if (!player) return;
        engine::Scene& s = world.scene();
        controller = player->getComponent<PlayerController>();
        body = player->getComponent<engine::Rigidbody>();
        // These paths must match the object names in the scene file, as the result of find is used
        // without a check.
        background = s.find("/Canvas/Joystick/Background")->getComponent<engine::UIImage>();
        handle = s.find("/Canvas/Joystick/Background/Handle")->getComponent<engine::UIImage>();
        animator = s.find("/Player/Model/Body")->getComponent<engine::Animator>();
        deathConnection = controller->connectOnDeath<&Field::noteDeath>(this);
        runFor(world, 0.5f);  // settle on the ground
    }
    void noteDeath() { ++deaths; }
    // Belongs to Field, so it is destroyed before the world, which is a member of the base.
    engine::Connection deathConnection;
    // Leaves out y, so gravity and ground contact do not disturb checks for standing still.
    glm::vec3 horizontalVelocity() const { return {body->velocity.x, 0.f, body->velocity.z}; }
};

TEST(PlayerController, StickMovesAlongItAndFacesWhereItGoes) {
    struct Case {
        glm::vec2 stick;
        glm::vec3 facing;
    };
    // The stick's y becomes the world's z, and facing is the stick direction at length 1: (-0.6,
    // -0.6) has length 0.849 and gives -0.707 on both axes.
    const Case cases[] = {
        {{1.f, 0.f}, {1.f, 0.f, 0.f}},
        {{0.5f, 0.f}, {1.f, 0.f, 0.f}},  // half deflection: half speed
        {{0.f, 1.f}, {0.f, 0.f, 1.f}},
        {{-0.6f, -0.6f}, {-0.70710678f, 0.f, -0.70710678f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stick (" + std::to_string(c.stick.x) + ", " + std::to_string(c.stick.y) +
                     ")");
        Field f;
        f.gm->StartGame();
        EXPECT_TRUE(f.controller->isControl);
        f.world.frame(1.f / 60.f);  // the resting stick's first report picks Idle
        f.stick->setInput(c.stick);
        testing_support::runFrames(f.world, 3);

        const glm::vec3 forward = f.player->transform().forward();
        EXPECT_NEAR(forward.x, c.facing.x, 1e-4f);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-4f);
        // Set every physics step, and the player's frictionless surface lets the ground take
        // nothing off it within the step.
        const float speed = f.controller->MoveSpeed() * glm::length(c.stick);
        // Speed grows with the deflection: for (-0.6, -0.6) it is 0.849 of MoveSpeed, so each axis
        // gets 0.849 * -0.707 = -0.6 of it. The tolerance scales with MoveSpeed, which comes from
        // the prefab.
        EXPECT_NEAR(f.body->velocity.x, speed * c.facing.x, 1e-4f * f.controller->MoveSpeed());
        EXPECT_NEAR(f.body->velocity.z, speed * c.facing.z, 1e-4f * f.controller->MoveSpeed());
        EXPECT_EQ(f.controller->State, State::Run);
        // The animator gets the deflection from 0 to 1, not the speed in units per second, so half
        // stick reads 0.5.
        EXPECT_NEAR(f.animator->getFloat("Velocity"), glm::length(c.stick), 1e-5f);
        EXPECT_TRUE(f.background->enabled());
        EXPECT_TRUE(f.handle->enabled());

        f.stick->release();
        testing_support::runFrames(f.world, 2);
        EXPECT_NEAR(glm::length(f.horizontalVelocity()), 0.f, 1e-4f);
        EXPECT_EQ(f.controller->State, State::Idle);
        EXPECT_FLOAT_EQ(f.animator->getFloat("Velocity"), 0.f);
        EXPECT_FALSE(f.background->enabled());
        EXPECT_FALSE(f.handle->enabled());
        // Still facing the last direction.
        EXPECT_NEAR(f.player->transform().forward().x, c.facing.x, 1e-4f);
        EXPECT_NEAR(f.player->transform().forward().z, c.facing.z, 1e-4f);
    }
}

TEST(PlayerController, OneSecondOfFullStickCoversMoveSpeedUnits) {
    Field f;
    // With a speed of 0 the distance check below would pass without any movement.
    ASSERT_GT(f.controller->MoveSpeed(), 0.f);
    f.gm->StartGame();
    const glm::vec3 from = f.player->transform().position();
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 1.f);
    f.stick->release();
    testing_support::runFrames(f.world, 2);
    const glm::vec3 moved = f.player->transform().position() - from;
    EXPECT_NEAR(moved.x, f.controller->MoveSpeed(), 0.25f);
    EXPECT_NEAR(moved.z, 0.f, 0.05f);
    EXPECT_NEAR(moved.y, 0.f, 0.05f);  // stays on the ground
}

// The controller may write x and z of the velocity but has to leave y to gravity, both while
// running and when the stick is let go.
TEST(PlayerController, VerticalVelocityStaysWithThePhysics) {
    Field f;
    f.gm->StartGame();
    // High enough that the player is still in the air after the 0.3 s below. At 9.81 units per
    // second squared it would fall only about 0.44 units in that time.
    f.player->transform().setPosition({0.f, 4.f, 0.f});
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.3f);
    EXPECT_LT(f.body->velocity.y, -1.f);  // falling while it runs
    EXPECT_NEAR(f.body->velocity.x, f.controller->MoveSpeed(), 1e-3f);
    f.stick->release();
    testing_support::runFrames(f.world, 2);
    EXPECT_LT(f.body->velocity.y, -1.f);
    EXPECT_NEAR(f.body->velocity.x, 0.f, 1e-4f);
}

TEST(PlayerController, StickDoesNothingBeforeTheLevelStarts) {
    Field f;
    EXPECT_FALSE(f.controller->isControl);
    const glm::vec3 from = f.player->transform().position();
    const glm::quat facing = f.player->transform().rotation();
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.5f);
    EXPECT_NEAR(glm::length(f.player->transform().position() - from), 0.f, 1e-3f);
    // A quaternion and its negation describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(f.player->transform().rotation(), facing)), 1.f, 1e-5f);
    EXPECT_FALSE(f.background->enabled());
    EXPECT_FALSE(f.controller->joyShown());
}

// Follows one death from the hit to the respawn. The first group of checks runs before any frame,
// so the whole reaction has to happen inside the TakeDamage call.
TEST(PlayerController, DeathFreezesThePlayerUntilTheRespawn) {
    Field f;
    f.gm->StartGame();
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.5f);
    f.player->getComponent<game::Health>()->TakeDamage(150);
    EXPECT_EQ(f.deaths, 1);
    EXPECT_FALSE(f.controller->IsLive());
    EXPECT_FALSE(f.controller->isControl);
    EXPECT_EQ(f.controller->State, State::Death);
    EXPECT_TRUE(f.body->isKinematic);
    EXPECT_FALSE(f.player->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(f.world.scene().find("/Player/Effects")->activeSelf());
    // The animator changes its state when the world advances, so the "Die" state can be checked
    // only after a frame.
    f.world.frame(1.f / 60.f);
    EXPECT_EQ(f.animator->currentStateName(), "Die");

    // The stick is still pushed, but a dead player stays where it fell.
    const glm::vec3 fell = f.player->transform().position();
    // Ends about 2.52 s after the hit, before the respawn at 3 s. The further 0.6 s below go past
    // it.
    runFor(f.world, 2.5f);
    EXPECT_NEAR(glm::length(f.player->transform().position() - fell), 0.f, 1e-3f);
    EXPECT_EQ(f.deaths, 1);

    // The prefab binds the health's respawn (after 3 s) to respawnPlayer: back at the origin.
    f.stick->release();
    runFor(f.world, 0.6f);
    EXPECT_TRUE(f.controller->IsLive());
    EXPECT_TRUE(f.controller->isControl);
    EXPECT_FALSE(f.body->isKinematic);
    EXPECT_TRUE(f.player->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(f.world.scene().find("/Player/Effects")->activeSelf());
    // The player had run along x for half a second before it died, so a position near 0 shows that
    // it was moved back.
    EXPECT_NEAR(f.player->transform().position().x, 0.f, 0.2f);
    EXPECT_NEAR(f.player->transform().position().z, 0.f, 0.2f);
    EXPECT_EQ(f.player->getComponent<game::Health>()->GetHealth(), 100);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");

    EXPECT_EQ(f.controller->State, State::Idle);  // the resting stick's reports since the respawn

    // Movement must work again after the respawn, which needs the control flag, the non-kinematic
    // body and the live state all restored.
    f.stick->setInput({1.f, 0.f});
    f.world.frame(1.f / 60.f);
    EXPECT_EQ(f.controller->State, State::Run);
    runFor(f.world, 0.5f);
    EXPECT_GT(f.player->transform().position().x, 1.f);
}

TEST(PlayerController, WinStopsThePlayerHidesTheStackAndPlaysWin) {
    Field f;
    f.gm->StartGame();
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.2f);
    f.gm->WinGame();
    EXPECT_FALSE(f.controller->isControl);
    EXPECT_TRUE(f.body->isKinematic);
    // State goes to Idle although the animator plays "Win": the win animation does not show up in
    // State.
    EXPECT_EQ(f.controller->State, State::Idle);
    EXPECT_NEAR(glm::length(f.horizontalVelocity()), 0.f, 1e-5f);
    EXPECT_FALSE(f.world.scene().find("/Player/StackContainer")->activeSelf());
    f.world.frame(1.f / 60.f);
    EXPECT_EQ(f.animator->currentStateName(), "Win");
}

TEST(PlayerController, StopPlayerControllerIsFinal) {
    Field f;
    f.gm->StartGame();
    f.controller->stopPlayerController();
    // Restores the flag alone. The stick must still move nothing, so isControl by itself does not
    // tell whether the player can move.
    f.controller->startPlayerMove();  // control flag back, but the end holds
    EXPECT_TRUE(f.controller->isControl);
    const glm::vec3 from = f.player->transform().position();
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.5f);
    EXPECT_NEAR(glm::length(f.player->transform().position() - from), 0.f, 1e-3f);
}

TEST(PlayerController, AnimControllerSetFollowsTheChosenState) {
    Field f;
    f.gm->StartGame();
    f.stick->setInput({1.f, 0.f});
    f.world.frame(1.f / 60.f);
    f.controller->AnimControllerSet();
    EXPECT_TRUE(f.animator->getTrigger("Run"));
    f.controller->State = State::Death;
    // Clears the trigger left by the first call, so the checks below see only what the call in the
    // Death state sets.
    f.animator->resetTrigger("Run");
    f.controller->AnimControllerSet();
    EXPECT_FALSE(f.animator->getTrigger("Run"));
    EXPECT_FALSE(f.animator->getTrigger("Idle"));
}

// Switching the components off and on must neither lose nor double their death subscriptions. One
// hit has to give exactly one death and one emptied stack.
TEST(PlayerController, DisabledAndEnabledAgainTheChainStillReactsToDeath) {
    Field f;
    f.gm->StartGame();
    auto* stack = f.player->getComponent<game::StackController>();
    f.controller->setEnabled(false);
    stack->setEnabled(false);
    // A frame passes between disabling and enabling, so both components really spend time switched
    // off.
    f.world.frame(1.f / 60.f);
    f.controller->setEnabled(true);
    stack->setEnabled(true);
    f.world.frame(1.f / 60.f);
    stack->_stack.front().setResourceCount(3);  // what carried items leave in the records
    f.player->getComponent<game::Health>()->TakeDamage(150);
    EXPECT_EQ(f.deaths, 1);
    EXPECT_FALSE(f.controller->IsLive());
    EXPECT_EQ(stack->_stack.front().resourceCount(), 0);  // the stack was reset on the death
}

}  // namespace
