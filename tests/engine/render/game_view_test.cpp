#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/game_view.h"
#include "engine/render/mesh_renderer.h"
#include "gl_test_context.h"

namespace engine {
namespace {

using testing::pixelAt;

TEST(GameViewTest, HiddenViewDrawsSceneAndUiAndSavesWhatItDrew) {
    // Holds the display open past this view's own window (see sharedWindow).
    REQUIRE_GL_WINDOW(shared);
    std::string error;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto view = GameView::open(options, &error);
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
    ASSERT_EQ(pixels.size(), 540u * 960u * 4u);
    const auto bar = pixelAt(pixels, 540, 270, 30);
    const auto cube = pixelAt(pixels, 540, 270, 480);
    const auto sky = pixelAt(pixels, 540, 10, 900);
    EXPECT_TRUE(testing::near(bar, {0, 0, 255, 255})) << bar;
    // The face towards the camera is in the sun's shade, so only its hue is certain.
    EXPECT_GT(cube.r, 80) << cube;
    EXPECT_GT(cube.g * 10, cube.r * 6) << cube;
    EXPECT_LT(cube.g, cube.r) << cube;
    EXPECT_LT(cube.b, 30) << cube;
    EXPECT_TRUE(testing::near(sky, {0, 0, 0, 255})) << sky;

    const auto path = std::filesystem::temp_directory_path() / "stackfort_game_view_test.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(view->saveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
