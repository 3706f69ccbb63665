#include "game/cameras/look_cam.h"

#include <gtest/gtest.h>

#include <functional>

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

// A label turns again after whatever moved since its last turn, and only then: the label itself, an
// object above it, the camera, or another camera becoming the main one.
TEST(LookCamTest, TurnsAgainAfterItsParentItselfOrTheCameraMoved) {
    engine::World world;
    auto camera = [&](const char* name, glm::vec3 at) -> engine::GameObject& {
        engine::GameObject& cam = world.scene().createObject(name);
        cam.tag = "MainCamera";
        cam.addComponent<engine::Camera>();
        cam.transform().setPosition(at);
        return cam;
    };
    engine::GameObject& cam = camera("Main Camera", {0, 0, 0});
    engine::GameObject& holder = world.scene().createObject("Station");
    engine::GameObject& label = world.scene().createObject("Label", &holder.transform());
    label.transform().setLocalPosition({0, 0, 10});
    label.addComponent<LookCam>();
    world.frame(1.0f / 60.0f);
    expectNear(label.transform().forward(), {0, 0, 1}, 1e-4f, "first turn");

    // Turned by hand, it turns back at once: its own pose moved.
    label.transform().setEulerAngles({0, 0, 0});
    world.frame(1.0f / 60.0f);
    expectNear(label.transform().forward(), {0, 0, 1}, 1e-4f, "set again by hand");

    struct Step {
        const char* what;
        std::function<void()> move;
        glm::vec3 forward;
    };
    engine::GameObject* other = nullptr;
    const Step steps[] = {
        {"parent moved",
         [&] {
             holder.transform().setPosition({10, 0, 0});
         },
         glm::normalize(glm::vec3(10, 0, 10))},
        {"label moved",
         [&] {
             label.transform().setLocalPosition({-10, 0, 10});
         },
         {0, 0, 1}},
        {"camera moved",
         [&] {
             cam.transform().setPosition({0, 0, 20});
         },
         {0, 0, -1}},
        {"parent turned",
         [&] {
             holder.transform().setEulerAngles({0, 90, 0});
         },
         glm::normalize(glm::vec3(20, 0, -10))},
        {"another camera",
         [&] {
             world.scene().destroy(cam);
             other = &camera("Other Camera", {0, 0, -20});
         },
         glm::normalize(glm::vec3(20, 0, 30))},
    };
    for (const Step& s : steps) {
        s.move();
        // Two frames: a destroyed camera stays the main one until its frame ends.
        world.frame(1.0f / 60.0f);
        world.frame(1.0f / 60.0f);
        expectNear(label.transform().forward(), s.forward, 1e-4f, s.what);
    }
    ASSERT_NE(other, nullptr);

    // Nothing reads the label's pose between a turn and the next move of its parent.
    other->transform().setPosition({0, 0, 40});
    world.frame(1.0f / 60.0f);
    holder.transform().setPosition({10, 0, 10});
    world.frame(1.0f / 60.0f);
    expectNear(label.transform().forward(), glm::normalize(glm::vec3(20, 0, -20)), 1e-4f,
               "parent moved after an unread turn");
}

}  // namespace
}  // namespace game
