/*
 * Checks a whole window's output. Each test opens its own hidden GameView, builds a small World
 * with a camera, draws and reads the pixels back with capture(). The first test covers the scene,
 * a UI callback, the frame statistics and a saved screenshot; the second draws one scene with
 * gizmos switched on and then off. Gizmos are collected through static calls, so both frames share
 * one list, which the test clears at its end.
 */
#include "engine/render/game_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gizmos.h"
#include "engine/render/mesh_renderer.h"
#include "support/gl_test_context.h"

namespace engine {
namespace {

using testing::pixelAt;

// Gives null on failure, with the reason in error, so callers assert on the result before using
// it. With vsync off, drawing need not wait for the display's refresh.
std::unique_ptr<GameView> openHiddenView(std::string* error) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return GameView::open(options, error);
}

TEST(GameViewTest, HiddenViewDrawsSceneAndUiAndSavesWhatItDrew) {
    // Holds the display open past this view's own window (see sharedWindow).
    REQUIRE_GL_WINDOW(shared);
    std::string error;
    auto view = openHiddenView(&error);
    ASSERT_NE(view, nullptr) << error << " (run under xvfb-run -a or with a display)";
    ASSERT_EQ(view->window().size(), glm::ivec2(540, 960));

    World world;
    GameObject& cam = world.scene().createObject("Camera");
    cam.transform().setPosition({0, 4, -6});
    cam.transform().lookAt({0, 0, 0});
    Camera& camera = cam.addComponent<Camera>();
    camera.clearColor = {0, 0, 0, 1};
    GameObject& box = world.scene().createObject("Box");
    box.addComponent<MeshRenderer>().color = {1, 0.8f, 0, 1};

    view->drawFrame(world.scene(), [](UiPainter& p) {
        p.fillRect({0, 0}, {540, 60}, {0, 0, 1, 1});  // a top bar over the scene
    });
    EXPECT_EQ(view->stats().instances, 1);

    const auto pixels = view->capture();
    // Four bytes per pixel. A wrong size has to end the test here, because the probes below index
    // into this buffer.
    ASSERT_EQ(pixels.size(), 540u * 960u * 4u);
    // Rows count from the top: row 30 is the middle of the 60-high bar, (270, 480) is the screen
    // centre the camera aims at, and (10, 900) is far from both.
    const auto bar = pixelAt(pixels, 540, 270, 30);
    const auto cube = pixelAt(pixels, 540, 270, 480);
    const auto sky = pixelAt(pixels, 540, 10, 900);
    EXPECT_TRUE(testing::near(bar, {0, 0, 255, 255})) << bar;
    // The face towards the camera is in the sun's shade, so only its hue is certain.
    EXPECT_GT(cube.r, 80) << cube;
    // Green must exceed 0.6 of red, written without a division; the box's own colour has 0.8.
    EXPECT_GT(cube.g * 10, cube.r * 6) << cube;
    EXPECT_LT(cube.g, cube.r) << cube;
    EXPECT_LT(cube.b, 30) << cube;
    EXPECT_TRUE(testing::near(sky, {0, 0, 0, 255})) << sky;

    const auto path = std::filesystem::temp_directory_path() / "stackfort_game_view_test.png";
    // A leftover from an earlier run could satisfy the size check below, so it goes first.
    std::filesystem::remove(path);
    std::string why;
    ASSERT_TRUE(view->saveScreenshot(path.string(), why)) << why;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

TEST(GameViewTest, GizmosShowOnlyWhileAskedFor) {
    REQUIRE_GL_WINDOW(shared);
    std::string error;
    auto view = openHiddenView(&error);
    ASSERT_NE(view, nullptr) << error << " (run under xvfb-run -a or with a display)";

    World world;
    GameObject& cam = world.scene().createObject("Camera");
    cam.transform().setPosition({0, 0, -10});
    Camera& camera = cam.addComponent<Camera>();
    camera.clearColor = {0, 0, 0, 1};

    // Collected once for both frames, so the second frame differs from the first only by the
    // switch and not by an empty list.
    Gizmos::beginCollect();
    Gizmos::setColor({0, 1, 0, 1});
    Gizmos::drawSphere({-2, 0, 0}, 0.8f);
    Gizmos::setColor({1, 0, 1, 1});
    Gizmos::drawWireCube({2, 0, 0}, {2, 2, 2});
    Gizmos::endCollect();

    // Where the solid sphere's middle and one edge of the wire cube (its front face's left
    // side, at x = 1) land on the screen.
    const glm::vec3 sphere = camera.worldToScreenPoint({-2, 0, 0});
    const glm::vec3 edge = camera.worldToScreenPoint({1, 0, -1});
    auto probe = [&](const std::vector<std::uint8_t>& pixels, glm::vec3 at) {
        // Screen points count y from the bottom and captured rows from the top, so y = 0 is row
        // 959.
        return pixelAt(pixels, 540, static_cast<int>(at.x), 959 - static_cast<int>(at.y));
    };
    // A line is thin and may land a column beside its projected point, so two pixels to either
    // side count as well.
    auto wireNear = [&](const std::vector<std::uint8_t>& pixels) {
        for (int dx = -2; dx <= 2; ++dx) {
            const auto p = probe(pixels, edge + glm::vec3(dx, 0, 0));
            if (p.r > 150 && p.b > 150 && p.g < 60) return true;
        }
        return false;
    };

    view->setShowGizmos(true);
    view->drawFrame(world.scene());
    auto pixels = view->capture();
    EXPECT_GT(probe(pixels, sphere).g, 80) << probe(pixels, sphere);
    EXPECT_TRUE(wireNear(pixels));

    view->setShowGizmos(false);
    view->drawFrame(world.scene());
    pixels = view->capture();
    EXPECT_TRUE(testing::near(probe(pixels, sphere), {0, 0, 0, 255})) << probe(pixels, sphere);
    EXPECT_FALSE(wireNear(pixels));
    Gizmos::clear();
}

}  // namespace
}  // namespace engine
