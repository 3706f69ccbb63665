#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/cameras/camera_follow.h"
#include "game/cameras/camera_follow_multi_target.h"
#include "game/cameras/camera_movement_smooth.h"
#include "support/expect_near.h"
#include "support/test_support.h"

namespace game {
namespace {

using testing_support::expectNear;
using testing_support::runFrames;

struct CameraRig {
    engine::World world;
    engine::GameObject& camera = world.scene().createObject("Camera");

    engine::Transform& object(const std::string& name, const glm::vec3& at) {
        engine::GameObject& o = world.scene().createObject(name);
        o.transform().setPosition(at);
        return o.transform();
    }
    glm::vec3 position() const { return camera.transform().position(); }
};

TEST(CameraFollowTest, CoversTheClampedFractionOfTheWayEachFrameAndLooksAtTheTarget) {
    struct Case {
        float smoothSpeed;
        float expectedX;  // after one frame, from 0 toward a goal at x = 10
    };
    // 2 acts as 1 (onto the goal at once), a negative fraction as 0 (stays).
    for (const Case c : {Case{2.f, 10.f}, Case{1.f, 10.f}, Case{0.5f, 5.f}, Case{-1.f, 0.f}}) {
        CameraRig rig;
        auto& follow = rig.camera.addComponent<CameraFollow>();
        follow.target = &rig.object("Target", {10.f, 0.f, 0.f});
        follow.offset = {0.f, 3.f, -4.f};
        follow.smoothSpeed = c.smoothSpeed;
        rig.camera.transform().setPosition({0.f, 3.f, -4.f});
        rig.world.frame(1.f / 60.f);
        expectNear(rig.position(), {c.expectedX, 3.f, -4.f}, 1e-4f,
                   "smoothSpeed " + std::to_string(c.smoothSpeed));
        if (c.expectedX == 10.f) {
            // On the goal: it looks straight along the offset back to the target.
            expectNear(rig.camera.transform().forward(), glm::normalize(glm::vec3(0, -3, 4)), 1e-4f,
                       "forward");
        }
    }
}

TEST(CameraFollowMultiTargetTest, GlidesToTheGroupAndZoomsByItsSpreadAlongXOnly) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> targets;
        glm::vec3 centre;
        float fieldOfView;
    };
    const Case cases[] = {
        {"one target", {{3, 0, 7}}, {3, 0, 7}, 10.f},
        {"25 apart along x", {{-12.5f, 0, 0}, {12.5f, 0, 0}}, {0, 0, 0}, 25.f},
        {"25 apart along z", {{0, 0, -12.5f}, {0, 0, 12.5f}}, {0, 0, 0}, 10.f},
        {"spread past the limit", {{-40, 0, 0}, {40, 0, 2}, {0, 0, 6}}, {0, 0, 3}, 40.f},
    };
    for (const Case& c : cases) {
        CameraRig rig;
        auto& cam = rig.camera.addComponent<engine::Camera>();
        auto& multi = rig.camera.addComponent<CameraFollowMultiTarget>();
        multi.offset = {0.f, 10.f, -10.f};
        for (const glm::vec3& t : c.targets) multi.targets.emplace_back(&rig.object("T", t));
        // Ten seconds: the move and the zoom have long settled.
        runFrames(rig.world, 600);
        expectNear(rig.position(), c.centre + multi.offset, 1e-3f, c.name);
        EXPECT_NEAR(cam.fieldOfView, c.fieldOfView, 0.01f) << c.name;
    }
}

TEST(CameraFollowMultiTargetTest, ZoomEasesByTheFrameTimeAndAnEmptyGroupLeavesTheCamera) {
    CameraRig rig;
    auto& cam = rig.camera.addComponent<engine::Camera>();
    auto& multi = rig.camera.addComponent<CameraFollowMultiTarget>();
    rig.camera.transform().setPosition({1.f, 2.f, 3.f});
    runFrames(rig.world, 60);
    expectNear(rig.position(), {1.f, 2.f, 3.f}, 0.f, "empty group");
    EXPECT_EQ(cam.fieldOfView, 60.f);

    multi.targets.emplace_back(&rig.object("T", {0.f, 0.f, 0.f}));
    rig.world.frame(0.25f);
    // A quarter of the way from 60 toward 10 in a frame of 0.25 s.
    EXPECT_NEAR(cam.fieldOfView, 47.5f, 1e-4f);
}

struct SmoothRig : CameraRig, ::testing::Test {
    CameraMovementSmooth& smooth = camera.addComponent<CameraMovementSmooth>();
    engine::Camera& cam = camera.addComponent<engine::Camera>();
    engine::Transform& target = object("Target", {0.f, 0.f, 0.f});

    float yaw() const { return camera.transform().eulerAngles().y; }
};

TEST_F(SmoothRig, AngleDistanceDoesNotWrapRound) {
    struct Case {
        float a, b, distance;
    };
    for (const Case c : {Case{359.f, 1.f, 358.f}, Case{1.f, 359.f, 358.f}, Case{-10.f, 10.f, 340.f},
                         Case{720.f, 0.f, 0.f}, Case{30.f, 45.f, 15.f}})
        EXPECT_NEAR(smooth.AngleDistance(c.a, c.b), c.distance, 1e-3f) << c.a << " vs " << c.b;
}

TEST_F(SmoothRig, WithoutASnapItKeepsItsBearingAndCorrectsDistanceAndHeight) {
    smooth.target = &target;
    camera.transform().setPosition({10.f, 6.f, 0.f});
    runFrames(world, 600);
    // Still due east of the target, at 4 across and 1 up.
    expectNear(position(), {4.f, 1.f, 0.f}, 1e-3f, "settled");
    EXPECT_FLOAT_EQ(smooth.targetHeight, 1.f);
    // Looking west and down at the target's centre, which sits mid-screen.
    EXPECT_NEAR(cam.worldToViewportPoint(target.position()).x, 0.5f, 1e-3f);
    EXPECT_NEAR(cam.worldToViewportPoint(target.position()).y, 0.5f, 0.02f);
}

TEST_F(SmoothRig, SpringsAreHeldToTheirSpeedLimit) {
    smooth.target = &target;
    camera.transform().setPosition({40.f, 1.f, 0.f});
    world.frame(1.f / 60.f);
    world.frame(0.1f);
    const float before = position().x;
    world.frame(0.1f);
    EXPECT_LE(before - position().x, smooth.maxSpeed * 0.1f + 1e-3f);
}

TEST_F(SmoothRig, HeldFireSwingsBehindTheTargetEndsWithinThreeDegreesAndSnapsAgain) {
    smooth.target = &target;
    // Due west, so the yaw comes down from 90 to the target's 0 (from below 360 it would never
    // count as within 3 degrees).
    camera.transform().setPosition({-4.f, 1.f, 0.f});
    world.frame(1.f / 60.f);  // turns to look east at it
    smooth.fire2 = true;
    int frames = 0;
    world.frame(1.f / 60.f);
    ASSERT_TRUE(smooth.isSnapping);
    // The springs restart from rest every frame, so the swing takes seconds, not a few snapLag.
    while (smooth.isSnapping && frames < 60 * 15) {
        world.frame(1.f / 60.f);
        ++frames;
    }
    ASSERT_FALSE(smooth.isSnapping) << "the snap never ended";
    EXPECT_LT(smooth.AngleDistance(yaw(), 0.f), 3.f);
    EXPECT_EQ(smooth.velocity, glm::vec3(0.f));
    // Behind the target: south of it, at the kept distance and height.
    expectNear(position(), {0.f, 1.f, -4.f}, 0.25f, "behind");
    // Still held: a snap starts again at once (and, already in place, ends in the same frame);
    // once the target turns, the next frame is swinging again.
    target.setRotation(engine::Mathf::lookRotation({1.f, 0.f, 0.f}));
    world.frame(1.f / 60.f);
    EXPECT_TRUE(smooth.isSnapping);
}

TEST_F(SmoothRig, ASnapFromJustPastNorthDoesNotEndAcrossTheWrap) {
    smooth.target = &target;
    target.setRotation(engine::Mathf::lookRotation(
        {std::sin(glm::radians(1.f)), 0.f, std::cos(glm::radians(1.f))}));
    // Camera yaw 359 (behind, a hair to the west): 2 degrees round, 358 by AngleDistance.
    const float y = glm::radians(359.f);
    camera.transform().setPosition({-4.f * std::sin(y), 1.f, -4.f * std::cos(y)});
    world.frame(1.f / 60.f);
    ASSERT_NEAR(yaw(), 359.f, 0.01f);
    smooth.fire2 = true;
    world.frame(1.f / 60.f);
    EXPECT_TRUE(smooth.isSnapping);
}

TEST_F(SmoothRig, TiltsUpSoATargetAboveTheClampLineShowsOnIt) {
    smooth.target = &target;
    smooth.smoothLag = 1000.f;  // hold the camera where it is for this frame
    camera.transform().setPosition({0.f, 0.f, -4.f});
    target.setPosition({0.f, 3.f, 0.f});
    world.frame(1.f / 60.f);
    const float shown = cam.worldToViewportPoint(target.position()).y;
    EXPECT_NEAR(shown, smooth.clampHeadPositionScreenSpace, 0.08f);
    // Without the tilt the plain downward pitch would put it above the top of the screen.
    EXPECT_GT(camera.transform().forward().y, 0.f);
}

}  // namespace
}  // namespace game
