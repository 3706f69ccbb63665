/*
 * Follows a scene from its JSON file to pixels. Files written to a temporary data folder are
 * loaded into a World, SceneRenderCollector turns its active, enabled components into a
 * RenderFrame, and the tests inspect that frame's items, camera and light. The camera tests check
 * the conversions between world, viewport and screen against each other, then use them to find
 * objects in a rendered image. A scene has to be loaded or built before collecting, and collecting
 * again picks up later changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/dump.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_render_collector.h"
#include "support/gl_test_context.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A throw-away data folder with the files a test writes into it.
class DataDir {
  public:
    // The folder name includes the running test's name, so a DataDir can only be made inside a
    // test, where current_test_info() is not null. Clearing the folder first removes what an
    // aborted run left behind.
    DataDir() {
        root_ = fs::temp_directory_path() /
                ("stackfort_render_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~DataDir() { fs::remove_all(root_); }
    void write(const std::string& relative, const json& content) const {
        fs::create_directories((root_ / relative).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before a test loads the file.
        std::ofstream(root_ / relative) << content.dump(2);
    }
    std::string path() const { return root_.string(); }

  private:
    fs::path root_;
};

// A list of components, so that a single one is never taken for the list itself (GCC and clang
// read a one-element brace list of json differently).
json object(const std::string& name, std::vector<json> components, json position = {0, 0, 0},
            json rotation = {0, 0, 0}, bool active = true, json tag = "Untagged") {
    // A json brace list becomes an object when each element is a pair starting with a string, and
    // an array otherwise. That is why the keys form an object here while a position such as {0, 0,
    // 0} stays an array.
    return {{"name", name},
            {"tag", tag},
            {"active", active},
            {"transform", {{"position", position}, {"rotation", rotation}, {"scale", {1, 1, 1}}}},
            {"components", components}};
}

// Four corners and twelve indices, three to a face, so a correct load reports four triangles.
json tetrahedron() {
    return {{"type", "Mesh"},
            {"fields",
             {{"positions", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
              {"indices", {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}}}}};
}

// Gives null when the file is bad, with the reasons in errors. File names are relative to the data
// folder the World was configured with.
std::unique_ptr<Scene> load(World& world, const std::string& file,
                            std::vector<std::string>& errors) {
    return loadSceneFile(file, true, -1, engine::AssetCache::of(world), errors);
}

TEST(SceneRenderTest, CollectsActiveEnabledMeshRenderersWithTheirState) {
    DataDir data;
    data.write("assets/meshes/tetra.json", tetrahedron());
    const json camera = {{"type", "Camera"},
                         {"fields", {{"fieldOfView", 40}, {"clearColor", {0.1, 0.2, 0.3, 1}}}}};
    const json light = {{"type", "Light"}, {"fields", {{"intensity", 0.5}, {"shadows", false}}}};
    // A mesh is either a built-in's name, such as "sphere", or an object with an "asset" path.
    // castShadows is false so that the collected item can be told apart from one that ignored the
    // field.
    auto renderer = [](json mesh, json color, bool enabled = true) {
        return json{{"type", "MeshRenderer"},
                    {"enabled", enabled},
                    {"fields", {{"mesh", mesh}, {"color", color}, {"castShadows", false}}}};
    };
    data.write("scenes/level.json",
               {{"name", "Level"},
                {"objects",
                 {object("Cam", {camera}, {0, 10, -10}, {45, 0, 0}, true, "MainCamera"),
                  object("Sun", {light}, {0, 5, 0}, {90, 0, 0}),
                  object("Ball", {renderer("sphere", {1, 0, 0, 1})}, {3, 0, 0}),
                  object("Rock", {renderer({{"asset", "assets/meshes/tetra.json"}}, {0, 1, 0, 1})}),
                  object("Hidden", {renderer("cube", {1, 1, 1, 1})}, {0, 0, 0}, {0, 0, 0}, false),
                  object("Off", {renderer("cube", {1, 1, 1, 1}, false)})}}});

    World world(WorldConfig{data.path()});
    std::vector<std::string> errors;
    auto scene = load(world, "scenes/level.json", errors);
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
    // The World takes ownership and the local pointer is empty from here on, so the rest goes
    // through world.scene().
    world.setScene(std::move(scene));

    SceneRenderCollector collector;
    RenderFrame frame;
    collector.collect(world.scene(), {540, 960}, frame);

    // Six objects give two items: Cam and Sun have no mesh, Hidden is inactive, and Off has its
    // renderer disabled. Ball comes before Rock, as in the file.
    ASSERT_EQ(frame.items.size(), 2u);
    const MeshHandle sphere = MeshRegistry::global().find("sphere");
    EXPECT_EQ(frame.items[0].mesh, sphere);
    EXPECT_EQ(frame.items[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(frame.items[0].castShadows);
    // The last column of the model matrix is the translation.
    EXPECT_EQ(glm::vec3(frame.items[0].model[3]), glm::vec3(3, 0, 0));
    const MeshData* rock = MeshRegistry::global().data(frame.items[1].mesh);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->triangleCount(), 4u);

    EXPECT_EQ(frame.camera.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_NEAR(glm::distance(frame.camera.position, glm::vec3(0, 10, -10)), 0.0f, 1e-5f);
    // Rotated 90 degrees about X, the sun's forward points straight down.
    EXPECT_NEAR(glm::distance(frame.light.direction, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.5f);
    EXPECT_FALSE(frame.light.shadows);

    // Colour is live state: a flash written by game code shows in the next frame.
    world.scene().find("/Ball")->getComponent<MeshRenderer>()->color = Color{1, 1, 1, 1};
    world.scene().find("/Off")->getComponent<MeshRenderer>()->setEnabled(true);
    // Collecting into the same frame replaces its contents: three items follow, not the two old
    // ones plus three.
    collector.collect(world.scene(), {540, 960}, frame);
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(frame.items[0].color, glm::vec4(1, 1, 1, 1));

    // Dumps write the mesh back the way files name it.
    const json dumped = dumpObject(*world.scene().find("/Rock"));
    const json fields = dumped["components"][0]["fields"];
    EXPECT_EQ(fields["mesh"], json({{"asset", "assets/meshes/tetra.json"}})) << dumped.dump();
    EXPECT_EQ(dumpObject(*world.scene().find("/Ball"))["components"][0]["fields"]["mesh"],
              "sphere");
}

// The red value serves as each renderer's label. The order of the objects themselves would give
// 0.2, 0.1, 0.3, so the expected 0.1, 0.2, 0.3 can only come from the order in which the renderers
// were added. Newer carries two renderers, and each yields its own item.
TEST(SceneRenderTest, ItemsKeepTheOrderTheirRenderersJoinedTheScene) {
    World world;
    Scene& scene = world.scene();
    GameObject& older = scene.createObject("Older");
    GameObject& newer = scene.createObject("Newer");
    auto paint = [](GameObject& o, float red) {
        o.addComponent<MeshRenderer>().color = {red, 0, 0, 1};
    };
    paint(newer, 0.1f);
    paint(older, 0.2f);  // joins after the newer object's renderer
    paint(newer, 0.3f);
    GameObject& doomed = scene.createObject("Doomed");
    paint(doomed, 0.4f);
    scene.destroy(doomed);  // still in the scene until the end of the frame, but not drawn

    SceneRenderCollector collector;
    RenderFrame frame;
    // Collects afresh on each call, so every expectation below sees the scene as it is at that
    // moment.
    auto reds = [&] {
        collector.collect(scene, {540, 960}, frame);
        std::vector<float> out;
        for (const DrawItem& item : frame.items) out.push_back(item.color.x);
        return out;
    };
    EXPECT_EQ(reds(), std::vector<float>({0.1f, 0.2f, 0.3f}));
    // Switched off and on again, a renderer keeps its place.
    older.setActive(false);
    EXPECT_EQ(reds(), std::vector<float>({0.1f, 0.3f}));
    older.setActive(true);
    EXPECT_EQ(reds(), std::vector<float>({0.1f, 0.2f, 0.3f}));
}

TEST(SceneRenderTest, BadMeshValuesAreFileErrors) {
    DataDir data;
    // Three ways to be wrong: a name no mesh has, a value of the wrong type, and an asset file
    // that does not exist. mentions is text the first error must contain.
    struct Case {
        json mesh;
        const char* mentions;
    };
    const Case cases[] = {
        {"teapot", "unknown mesh \"teapot\""},
        {42, "mesh"},
        {{{"asset", "assets/missing.json"}}, "missing.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh.dump());
        // Every case overwrites the same file, so each one also gets a new World and an empty
        // error list.
        data.write(
            "scenes/bad.json",
            {{"name", "Bad"},
             {"objects",
              {object("Thing", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", c.mesh}}}}})}}});
        World world(WorldConfig{data.path()});
        std::vector<std::string> errors;
        EXPECT_EQ(load(world, "scenes/bad.json", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        // The error has to point at the offending value by its path in the file, so an author can
        // find it among many objects.
        EXPECT_NE(errors.front().find("/objects/0/components/0/fields/mesh"), std::string::npos)
            << errors.front();
        EXPECT_NE(errors.front().find(c.mentions), std::string::npos) << errors.front();
    }
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size is static, not part of one camera, so it is set for every test before
        // any conversion. It matches the 540 x 960 target used for rendering below.
        Camera::setScreenSize({540, 960});
        GameObject& o = world_.scene().createObject("Cam");
        o.transform().setPosition({0, 10, -10});
        // Aiming at the origin puts that point at the screen centre, (270, 480), which the tests
        // use as their reference.
        o.transform().lookAt({0, 0, 0});
        camera_ = &o.addComponent<Camera>();
    }
    World world_;
    Camera* camera_ = nullptr;
};

TEST_F(CameraTest, ProjectsAndCastsRaysConsistently) {
    const glm::vec3 centre = camera_->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // z is the distance in front of the camera in world units. The origin is 10 down and 10 ahead,
    // so sqrt(100 + 100), about 14.14. The point at z = -30 checked below comes out at about
    // -7.07.
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-4f);

    // Looking down +Z, world +X is on the right of the screen and up is up.
    EXPECT_GT(camera_->worldToScreenPoint({2, 0, 0}).x, 270.0f);
    EXPECT_GT(camera_->worldToScreenPoint({0, 2, 0}).y, 480.0f);
    EXPECT_LT(camera_->worldToScreenPoint({0, 0, -30}).z, 0.0f);  // behind the camera

    const Ray middle = camera_->viewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::distance(middle.direction, glm::normalize(glm::vec3(0, -10, 10))), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::distance(middle.origin, glm::vec3(0, 10, -10) + middle.direction * 0.3f), 0.0f,
                1e-4f);  // starts on the near plane

    const glm::vec2 viewports[] = {{0, 0}, {1, 1}, {0.25f, 0.8f}, {0.9f, 0.1f}};
    for (glm::vec2 v : viewports) {
        SCOPED_TRACE(::testing::Message() << v.x << "," << v.y);
        // A round trip: a point 25 units along the ray must project back to the viewport position
        // the ray was cast from. Corners are included because errors in aspect ratio or field of
        // view do not show at the centre.
        const Ray ray = camera_->viewportPointToRay(v);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 back = camera_->worldToViewportPoint(ray.getPoint(25.0f));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        // Screen coordinates are viewport coordinates scaled by the screen size, so (0.25, 0.8) is
        // (135, 768) and must give the same ray.
        const Ray screen = camera_->screenPointToRay(v * glm::vec2(540, 960));
        EXPECT_NEAR(glm::distance(screen.direction, ray.direction), 0.0f, 1e-6f);
        // The third component is the depth to place the point at, and it must survive the way
        // back.
        const glm::vec3 world = camera_->viewportToWorldPoint({v, 12.0f});
        EXPECT_NEAR(camera_->worldToViewportPoint(world).z, 12.0f, 1e-3f);
    }

    // A wider field of view brings the same point nearer the centre.
    const float before = camera_->worldToScreenPoint({3, 0, 0}).x;
    camera_->fieldOfView = 90.0f;
    EXPECT_LT(camera_->worldToScreenPoint({3, 0, 0}).x, before);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndSkipsDisabledOnes) {
    EXPECT_EQ(Camera::main(world_.scene()), camera_);
    GameObject& other = world_.scene().createObject("Other");
    Camera& tagged = other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world_.scene()), camera_);  // no tags yet: the first
    other.tag = "MainCamera";
    EXPECT_EQ(Camera::main(world_.scene()), &tagged);
    // The tag gives preference only among usable cameras: with the tagged one disabled, the
    // untagged one is chosen again.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(world_.scene()), camera_);
    // Deactivating the object rules a camera out just as disabling the component does. With
    // neither left, the result is null, which callers have to expect.
    camera_->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world_.scene()), nullptr);
}

TEST_F(CameraTest, GameCameraViewDrawsCubesFacingItAndUnmirrored) {
    REQUIRE_GL_WINDOW(window);
    std::string error;
    // The collector's items carry handles from the global registry, so the renderer must look them
    // up in that same one.
    auto renderer = GlRenderer::create(MeshRegistry::global(), window->glslVersion(), &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto target = RenderTarget::create(540, 960, &error);
    ASSERT_NE(target, nullptr) << error;
    renderer->setTarget(target.get());

    // A red cube to the world's +X and a blue one to its -X.
    auto cube = [&](const char* name, glm::vec3 at, Color color) {
        GameObject& o = world_.scene().createObject(name);
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.color = color;
    };
    cube("Red", {3, 0, 0}, {1, 0, 0, 1});
    cube("Blue", {-3, 0, 0}, {0, 0, 1, 1});
    // Sun straight down: the cubes' tops are lit, their insides (seen if culling kept the
    // wrong faces) are not.
    GameObject& sun = world_.scene().createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0});
    sun.addComponent<Light>().shadows = false;
    SceneRenderCollector collector;
    RenderFrame frame;
    // The target's own size gives the frame the same aspect ratio as the camera's screen size,
    // which at() below relies on to find the right pixels.
    collector.collect(world_.scene(), target->size(), frame);
    renderer->render(frame);
    const auto pixels = target->readPixels();

    auto at = [&](glm::vec3 world) {
        const glm::vec3 s = camera_->worldToScreenPoint(world);
        // Screen points count from the bottom; read-back rows from the top.
        return testing::pixelAt(pixels, 540, static_cast<int>(s.x), 959 - static_cast<int>(s.y));
    };
    // The middle of each cube's top face, half a unit above its centre. A mirrored picture would
    // swap the two colours, and both channels are checked to catch that.
    const testing::Rgba red = at({3, 0.5f, 0});
    const testing::Rgba blue = at({-3, 0.5f, 0});
    EXPECT_GT(red.r, 200) << red;
    EXPECT_LT(red.b, 60) << red;
    EXPECT_GT(blue.b, 200) << blue;
    EXPECT_LT(blue.r, 60) << blue;
}

}  // namespace
}  // namespace engine
