/*
 * Drives GlRenderer with hand-built RenderFrames, without a scene or components. The fixture
 * creates a renderer over its own mesh registry and points it at an offscreen target; each test
 * fills a frame with a camera, a light and draw items, renders it, then judges the pixels read
 * back, the frame statistics or both. Statistics describe the latest render, so they are read
 * before the next one. Light settings a test leaves alone keep their defaults, which include
 * shadows.
 */
#include "engine/render/gl_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/mesh_registry.h"
#include "engine/render/render_target.h"
#include "support/gl_test_context.h"

namespace engine::gl_renderer_test {
namespace {

using testing::near;
using testing::pixelAt;
using testing::Rgba;
using testing::toRgba8;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure anywhere in SetUp keeps the test body from running, so tests use
        // renderer_ and target_ without null checks.
        REQUIRE_GL_WINDOW(window);
        std::string error;
        renderer_ = GlRenderer::create(meshes_, window->glslVersion(), &error);
        ASSERT_NE(renderer_, nullptr) << error;
        target_ = RenderTarget::create(kWidth, kHeight, &error);
        ASSERT_NE(target_, nullptr) << error;
        // The renderer gets a plain pointer; the fixture keeps ownership, so target_ has to stay
        // alive for every render call.
        renderer_->setTarget(target_.get());
    }

    RenderFrame frameLookingAt(glm::vec3 eye, glm::vec3 at) const {
        RenderFrame frame;
        frame.camera.position = eye;
        frame.camera.view = glm::lookAt(eye, at, glm::vec3(0, 1, 0));
        // The cast keeps the aspect ratio a float: 270 / 480 is 0.5625, while integer division
        // would give 0.
        frame.camera.projection = glm::perspective(
            glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 200.0f);
        frame.camera.clearColor = {0.2f, 0.4f, 0.8f, 1.0f};
        return frame;
    }

    DrawItem item(const char* mesh, glm::mat4 model, glm::vec4 color) const {
        DrawItem d;
        d.mesh = meshes_.find(mesh);
        d.model = model;
        d.color = color;
        return d;
    }

    // Declared before renderer_, which is created over it and still reads meshes added later.
    // Members are destroyed in reverse order, so the registry outlives the renderer.
    MeshRegistry meshes_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

TEST_F(GlRendererTest, OneCubeShowsLitInItsColourOverTheClearColour) {
    RenderFrame frame = frameLookingAt({2.0f, 2.0f, 3.0f}, {0, 0, 0});
    frame.items.push_back(item("cube", glm::mat4(1.0f), {0.9f, 0.15f, 0.1f, 1.0f}));
    renderer_->render(frame);
    const auto pixels = target_->readPixels();

    const Rgba centre = pixelAt(pixels, kWidth, kWidth / 2, kHeight / 2);
    // Lit red: clearly red, not black, not washed to white, not the sky behind.
    EXPECT_GT(centre.r, 100) << centre;
    // The cube's red is six times its green and nine times its blue, so a factor of two leaves
    // room for lighting while still ruling out a washed-out result.
    EXPECT_GT(centre.r, 2 * centre.g) << centre;
    EXPECT_GT(centre.r, 2 * centre.b) << centre;
    for (auto [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(near(pixelAt(pixels, kWidth, x, y), toRgba8(frame.camera.clearColor)))
            << x << "," << y << " " << pixelAt(pixels, kWidth, x, y);
    }
    EXPECT_EQ(renderer_->stats().triangles, 24);  // shadow pass and main pass
    // An instance counts once however many passes draw it, unlike the triangles: 12 in each of two
    // passes make 24.
    EXPECT_EQ(renderer_->stats().instances, 1);
}

TEST_F(GlRendererTest, FacesTowardTheLightAreBrighterThanFacesAway) {
    // Looking from the front-right-top at a white cube lit from the front: the +Z face
    // (lit) must come out brighter than the +X face (turned away from the light).
    RenderFrame frame = frameLookingAt({2.5f, 1.5f, 2.5f}, {0, 0, 0});
    // The direction is the way the light travels, so light going towards -Z strikes the +Z face
    // head on.
    frame.light.direction = {0.0f, 0.0f, -1.0f};
    frame.light.shadows = false;
    frame.items.push_back(item("cube", glm::mat4(1.0f), {1, 1, 1, 1}));
    renderer_->render(frame);
    const auto pixels = target_->readPixels();
    // The camera stands at equal x and z, so the screen centre falls on the upright edge between
    // the two faces, 0.6 of the way from the cube's middle to its top. From there +Z lies to the
    // left and +X to the right, and ten rows down keeps clear of the top face.
    const Rgba front = pixelAt(pixels, kWidth, kWidth / 2 - 30, kHeight / 2 + 10);  // +Z face
    const Rgba side = pixelAt(pixels, kWidth, kWidth / 2 + 30, kHeight / 2 + 10);   // +X face
    EXPECT_GT(front.g, side.g + 40) << front << " vs " << side;
}

TEST_F(GlRendererTest, CubeCastsAShadowOnTheGround) {
    RenderFrame frame = frameLookingAt({0.0f, 8.0f, 6.0f}, {0, 0, 0});
    frame.light.direction = {0.0f, -1.0f, 0.0f};
    frame.light.shadowStrength = 0.8f;
    frame.items.push_back(item("plane", glm::mat4(1.0f), {0.8f, 0.8f, 0.8f, 1.0f}));
    DrawItem cube = item("cube", glm::translate(glm::mat4(1.0f), {0, 2.5f, 0}), {1, 1, 1, 1});
    frame.items.push_back(cube);

    // Ground straight below the floating cube, and ground well to its side, in screen space.
    auto groundPixel = [&](glm::vec3 world) {
        // The same path a vertex takes: clip space, division by w, then pixels. NDC y points up
        // while rows count down, hence the flip; NDC (0, 0) gives pixel (135, 240).
        const glm::vec4 clip = frame.camera.projection * frame.camera.view * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        return std::pair{x, y};
    };
    // With the light straight down, the shadow lies directly below the cube, and z = 0.3 is still
    // inside it. The cube does not hide this spot: at its height, 2 to 3, the line of sight passes
    // at z of about 1.7 to 2.4, in front of the cube.
    const auto [ux, uy] = groundPixel({0.0f, 0.0f, 0.3f});
    const auto [sx, sy] = groundPixel({3.0f, 0.0f, 0.3f});

    renderer_->render(frame);
    auto pixels = target_->readPixels();
    const Rgba under = pixelAt(pixels, kWidth, ux, uy);
    const Rgba aside = pixelAt(pixels, kWidth, sx, sy);
    EXPECT_LT(under.g + 40, aside.g) << under << " vs " << aside;
    EXPECT_EQ(renderer_->stats().drawCalls, 4);  // two meshes, shadow pass and main pass

    // Without shadows both spots of ground are lit alike.
    frame.light.shadows = false;
    // Same frame and same two pixels as before, so the light's switch alone explains the
    // difference.
    renderer_->render(frame);
    pixels = target_->readPixels();
    EXPECT_TRUE(near(pixelAt(pixels, kWidth, ux, uy), pixelAt(pixels, kWidth, sx, sy), 3));
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

TEST_F(GlRendererTest, DrawCallsFollowDistinctMeshesNotObjects) {
    // Expected draw calls are distinct meshes times passes: cube and sphere with shadows give 2 *
    // 2 = 4, whether there are 2000 items or two.
    struct Case {
        const char* label;
        std::vector<const char*> meshes;  // cycled through for the items
        int count;
        bool shadows;
        int drawCalls;
    };
    const Case cases[] = {
        {"2000 cubes", {"cube"}, 2000, false, 1},
        {"2000 cubes with shadows", {"cube"}, 2000, true, 2},
        {"cubes and spheres interleaved", {"cube", "sphere"}, 2000, true, 4},
        {"five primitives", {"cube", "sphere", "cylinder", "capsule", "cone"}, 1000, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RenderFrame frame = frameLookingAt({0, 70, 30}, {0, 0, 0});
        frame.light.shadows = c.shadows;
        long long expectedTriangles = 0;
        for (int i = 0; i < c.count; ++i) {
            // Cycling puts different meshes next to each other, so a renderer that merged only
            // neighbouring items would need far more calls. With five meshes, item 7 takes index
            // 2, the cylinder.
            const char* mesh = c.meshes[static_cast<std::size_t>(i) % c.meshes.size()];
            // A 50-wide grid, packed tight so all of it stays in view.
            const glm::vec3 at{static_cast<float>(i % 50) * 0.6f - 15.0f, 0.0f,
                               static_cast<float>(i / 50) * 0.6f - 12.0f};
            frame.items.push_back(item(mesh, glm::translate(glm::mat4(1.0f), at), {1, 1, 1, 1}));
            expectedTriangles += static_cast<long long>(
                meshes_.find(mesh).valid() ? meshes_.data(meshes_.find(mesh))->triangleCount() : 0);
        }
        renderer_->render(frame);
        const FrameStats& stats = renderer_->stats();
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.instances, c.count);
        // Every item has to be in view, or the instance and triangle totals below would not match
        // the full count.
        EXPECT_EQ(stats.culled, 0);
        EXPECT_EQ(stats.triangles, expectedTriangles * (c.shadows ? 2 : 1));
    }
}

TEST_F(GlRendererTest, SkipsWhatCannotBeSeen) {
    RenderFrame frame = frameLookingAt({0, 0, 5}, {0, 0, 0});
    frame.light.shadows = false;
    frame.items.push_back(item("cube", glm::mat4(1.0f), {1, 1, 1, 1}));
    // Behind the camera, which stands at z = 5 and looks towards -Z. This is the one item that
    // counts as culled; the transparent one and the one without a mesh are dropped without being
    // counted there.
    frame.items.push_back(item("cube", glm::translate(glm::mat4(1.0f), {0, 0, 20}), {1, 1, 1, 1}));
    frame.items.push_back(item("cube", glm::mat4(1.0f), {1, 1, 1, 0}));  // faded out
    DrawItem missing;
    frame.items.push_back(missing);  // no mesh
    renderer_->render(frame);
    EXPECT_EQ(renderer_->stats().instances, 1);
    EXPECT_EQ(renderer_->stats().culled, 1);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(GlRendererTest, ReplacedMeshDataIsUploadedAgain) {
    RenderFrame frame = frameLookingAt({0, 0, 4}, {0, 0, 0});
    frame.light.shadows = false;
    const MeshHandle asset = meshes_.add("meshes/thing.json", MeshData::cube());
    DrawItem d;
    d.mesh = asset;
    frame.items.push_back(d);
    renderer_->render(frame);
    EXPECT_EQ(renderer_->stats().triangles, 12);
    // Adding under the same name replaces the data behind the existing handle. The frame is left
    // untouched, so the second render must notice the change through the handle it already drew,
    // or it would still report the cube's 12 triangles.
    meshes_.add("meshes/thing.json", MeshData::sphere());
    renderer_->render(frame);
    EXPECT_EQ(renderer_->stats().triangles,
              static_cast<long long>(MeshData::sphere().triangleCount()));
}

}  // namespace
}  // namespace engine::gl_renderer_test
