/*
 * Checks the game camera in a playable field: how it trails the player, and how a show takes it to
 * a station and back while the player is frozen. CameraField builds the player, camera and
 * settings together and links the camera into the game manager, through which the shows are run.
 * Tests place the player or start a show, advance the clock and compare the camera's position with
 * a point worked out from its offset. A show holds control of both the camera and the player until
 * it ends, so timing is checked on each side of that moment.
 */
#include "game/cameras/camera_movement.h"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routines.h"
#include "engine/ui/ui_widgets.h"
#include "game/cameras/camera_focus.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"
#include "support/expect_near.h"
#include "support/game_rig.h"
#include "support/test_support.h"

namespace {

using game::CameraMovement;
using game_rig::runFor;
using testing_support::expectNear;

// Made before the field, so the errors of its load are caught too.
struct CapturedLog {
    testing_support::LogCapture log;
};

// The player on open ground, with the level's game camera following it.
struct CameraField : CapturedLog, game_rig::PlayerField {
    game::PlayerController* controller = nullptr;
    CameraMovement* camera = nullptr;

    CameraField() {
        // Without a player the set-up stops here, leaving `controller` and `camera` null.
        if (!player) return;
        engine::Scene& s = world.scene();
        controller = player->getComponent<game::PlayerController>();
        // The settings are copied before they are changed and the copy is put in their place, so
        // the object the manager first pointed to keeps its values.
        auto settings = std::make_shared<game::GameSettingsData>(*gm->gameSettings);
        settings->tutorialCamYOffset = 3.f;
        settings->tutorialCamFocusSpeed = 1.f;
        gm->gameSettings = settings;

        engine::GameObject& eye = s.createObject("Main Camera");
        camera = &eye.addComponent<CameraMovement>();
        camera->target.reset(&player->transform());
        camera->followSpeed = 10.f;
        camera->offset = {0.f, 15.f, -12.f};
        gm->cameraMovement.reset(camera);
        world.frame(1.f / 60.f);
    }
    // Moves both the physics body and the transform, so the camera sees the new place at once and
    // the next physics step does not work from the old one.
    void place(const glm::vec3& at) {
        player->getComponent<engine::Rigidbody>()->movePosition(at);
        player->transform().setPosition(at);
    }
    glm::vec3 cameraAt() const { return camera->transform().position(); }
};

TEST(CameraMovementTest, FollowsWithItsOffsetAndHoldsItsXInsideTheBand) {
    struct Case {
        const char* name;
        bool banded;
        float playerX, followedX;
    };
    const Case cases[] = {
        {"right of the band", true, 8.f, 5.f},
        {"left of the band", true, -8.f, -5.f},
        {"inside the band", true, 2.f, 2.f},
        {"free follow ignores the band", false, 8.f, 8.f},
    };
    // Each row gets a fresh field, so no leftover camera motion from the previous row affects
    // where it settles.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraField f;
        f.camera->sabitTakip = c.banded;
        f.camera->sabitTakipSinir = 5.f;
        // The x offset of 1 shows that the band limits the followed x and not the camera itself: a
        // player at 8 is followed at 5, and the camera rests at 5 + 1 = 6.
        f.camera->offset = {1.f, 15.f, -12.f};
        f.place({c.playerX, 0.f, 4.f});
        runFor(f.world, 3.f);
        const glm::vec3 feet = f.player->transform().position();
        // The frictionless player may creep by micrometres as it settles on the ground.
        if (c.banded) {
            EXPECT_NEAR(f.camera->posX, c.followedX, 1e-4f);
        }
        expectNear(f.cameraAt(), {c.followedX + 1.f, feet.y + 15.f, feet.z - 12.f}, 1e-2f,
                   "camera at rest behind the player");
    }
}

TEST(CameraMovementTest, TheSmoothingTimeScalesWithTheFrameTime) {
    // The same followSpeed lags less at a higher frame rate: after one second the faster frames
    // have closed more of a 10-unit gap.
    float remaining[2];
    const float rates[2] = {1.f / 30.f, 1.f / 120.f};
    for (int i = 0; i < 2; ++i) {
        CameraField f;
        f.camera->followSpeed = 60.f;
        // The camera first settles at the rate being measured, so startX is its resting place and
        // the jump below is the only gap to close.
        runFor(f.world, 2.f, rates[i]);
        const float startX = f.cameraAt().x;
        f.place({10.f, 0.f, 0.f});
        runFor(f.world, 0.25f, rates[i]);
        // The goal moved by 10, to startX + 10, so this is the distance still to go after a
        // quarter of a second.
        remaining[i] = 10.f + startX - f.cameraAt().x;
    }
    EXPECT_GT(remaining[0], remaining[1] + 0.5f);
}

TEST(CameraMovementTest, AShowFliesToTheStationHoldsAndReturnsWhileThePlayerIsFrozen) {
    CameraField f;
    f.gm->StartGame();
    runFor(f.world, 2.f);
    const glm::vec3 home = f.cameraAt();
    engine::GameObject& station = f.world.scene().createObject("Station");
    station.transform().setPosition({10.f, 0.f, 20.f});

    const float started = f.world.clock().time;
    auto wait = game::CameraFocus::cameraFocus(station, 1.f);
    // The returned wait covers only the 1 s hold measured from the call, not the whole show, which
    // goes on for another 1.5 s.
    EXPECT_FLOAT_EQ(wait.waitTime, started + 1.f);
    f.world.frame(1.f / 60.f);
    EXPECT_TRUE(f.camera->tutorialMode);
    EXPECT_FALSE(f.controller->isControl);

    // The stick does nothing during the show.
    f.stick->setInput({1.f, 0.f});
    // One frame of the show has already run, so this brings the total to exactly 1 s: the wait is
    // over and the camera has just arrived.
    runFor(f.world, 1.f - 1.f / 60.f);
    EXPECT_FALSE(wait.keepWaiting());
    // The station plus the follow offset is (10, 15, 8); with tutorialCamYOffset at 3 the camera
    // stands 3 lower and 3 further along z, at (10, 12, 11).
    expectNear(f.cameraAt(), {10.f, 12.f, 11.f}, 1e-3f, "at the station");
    runFor(f.world, 1.f);
    expectNear(f.cameraAt(), {10.f, 12.f, 11.f}, 1e-3f, "held");
    // The stick has been pushed along x since the show began, so a player still at 0 proves the
    // freeze.
    EXPECT_NEAR(f.player->transform().position().x, 0.f, 1e-2f);

    // Back after focus speed + hold + 0.5 s = 2.5 s, and the player moves again.
    runFor(f.world, 0.45f);
    EXPECT_TRUE(f.camera->tutorialMode);
    EXPECT_FALSE(f.controller->isControl);
    runFor(f.world, 0.1f);
    // Home, give or take the follow that resumed with the player in the last few frames.
    expectNear(f.cameraAt(), home, 0.05f, "home");
    EXPECT_FALSE(f.camera->tutorialMode);
    EXPECT_TRUE(f.controller->isControl);
    // The stick was never released, so the player sets off without new input once control is back.
    testing_support::runFrames(f.world, 30);
    EXPECT_GT(f.player->transform().position().x, 0.2f);
    EXPECT_TRUE(f.log.errors().empty()) << f.log.errors().front();
}

TEST(CameraMovementTest, AShowCanBeStartedByNameWithTheObjectsPath) {
    CameraField f;
    f.world.scene().createObject("Station").transform().setPosition({10.f, 0.f, 20.f});
    const auto* type = engine::TypeRegistry::instance().findByType(typeid(CameraMovement));
    const engine::MethodInfo* show = type->method("showTarget");
    ASSERT_TRUE(show);
    // Arguments arrive as JSON: the path "/Station" is resolved to the scene object and 1.0
    // becomes the duration. A path that names no object throws instead of starting a show.
    engine::invokeMethod(*f.camera, *show, nlohmann::json::array({"/Station", 1.0}));
    runFor(f.world, 1.f);
    expectNear(f.cameraAt(), {10.f, 12.f, 11.f}, 1e-3f, "at the station");
    EXPECT_THROW(engine::invokeMethod(*f.camera, *show, nlohmann::json::array({"/Nowhere", 1.0})),
                 std::invalid_argument);
}

TEST(CameraMovementTest, ARoutineWaitingOnTheFocusResumesAfterTheHoldOfGameTime) {
    struct Waiter : engine::Component {
        // Stays at -1 if the routine never resumes, which fails the lower bound at the end of the
        // test.
        float resumedAt = -1.f;
        // `station` is held by reference across the wait, so the object must outlive the routine;
        // here it also carries the Waiter.
        engine::Routine watch(engine::GameObject& station) {
            auto cam = game::CameraFocus::cameraFocus(station, 1.f);
            co_await cam;
            resumedAt = clock().time;
        }
    };
    CameraField f;
    engine::GameObject& station = f.world.scene().createObject("Station");
    station.transform().setPosition({0.f, 0.f, 30.f});
    auto& waiter = station.addComponent<Waiter>();
    f.world.frame(1.f / 60.f);
    const float started = f.world.clock().time;
    engine::Routines::start(waiter, waiter.watch(station));
    runFor(f.world, 3.f);
    // Resumed at the first frame at or after one second, while the camera is still on its way
    // back.
    EXPECT_GE(waiter.resumedAt, started + 1.f - 1e-4f);
    // The upper bound allows one and a half frames after the hold. Waiting for the camera's return
    // at 2.5 s instead would overshoot it by far.
    EXPECT_LT(waiter.resumedAt, started + 1.f + 1.5f / 60.f);
}

}  // namespace
