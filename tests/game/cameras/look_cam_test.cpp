#include "game/cameras/look_cam.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "support/expect_near.h"

namespace game {
namespace {

using testing_support::expectNear;

TEST(LookCamTest, FacesAwayFromTheCameraAndInUiStaysUprightWithTheCameraToItsSide) {
    struct Case {
        const char* name;
        glm::vec3 camera;
        bool inUI;
        glm::vec3 forward;
    };
    const glm::vec3 label{0, 0, 10};
    const Case cases[] = {
        // Camera 15 up and 20 back: forward (0,-15,20)/25 either way.
        {"behind and above", {0, 15, -10}, false, {0, -0.6f, 0.8f}},
        {"behind and above, in UI", {0, 15, -10}, true, {0, -0.6f, 0.8f}},
        // Off to the left and to the right: only the full billboard turns sideways.
        {"to the left", {-20, 15, -10}, false, glm::normalize(glm::vec3(20, -15, 20))},
        {"to the left, in UI", {-20, 15, -10}, true, {0, -0.6f, 0.8f}},
        {"to the right, in UI", {20, 15, -10}, true, {0, -0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        engine::World world;
        engine::GameObject& cam = world.scene().createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.addComponent<engine::Camera>();
        cam.transform().setPosition(c.camera);
        engine::GameObject& o = world.scene().createObject("Label");
        o.transform().setPosition(label);
        o.addComponent<LookCam>().inUI = c.inUI;

        world.frame(1.0f / 60.0f);
        expectNear(o.transform().forward(), c.forward, 1e-4f, std::string(c.name) + ": forward");
        // Upright: no roll, so the label's right axis stays level.
        EXPECT_NEAR(o.transform().right().y, 0.0f, 1e-4f) << c.name;
        if (c.inUI)
            expectNear(o.transform().right(), {1, 0, 0}, 1e-4f, std::string(c.name) + ": right");
    }
}

TEST(LookCamTest, WithoutACameraTheRotationIsLeftAlone) {
    engine::World world;
    engine::GameObject& o = world.scene().createObject("Label");
    o.transform().setEulerAngles({0, 30, 0});
    o.addComponent<LookCam>();
    world.frame(1.0f / 60.0f);
    expectNear(o.transform().eulerAngles(), {0, 30, 0}, 1e-4f, "rotation");
}

}  // namespace
}  // namespace game
