/*
 * Loads scenes from JSON files and checks when the navigation mesh is baked and from what. The
 * helpers build the JSON, load writes it to a temporary directory and reads it back through the
 * scene loader, and setScene puts the result into the world. No test calls bake: the mesh has to
 * be there once the scene is set. Paths are then asked of the mesh directly, and bake counts tell
 * a fresh bake from a cached one.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/navigation_module.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

// One entry of a scene's object list. The nested braces become JSON objects because each inner
// pair starts with a string; lists of components are passed as explicit arrays.
json object(const std::string& name, json position, json components, int layer = 0) {
    return {{"name", name},
            {"layer", layer},
            {"transform", {{"position", position}}},
            {"components", components}};
}

json box(json size) { return {{"type", "BoxCollider"}, {"fields", {{"size", size}}}}; }

// A floor on layer 8 split by a wall on layer 9, which the settings leave out of the bake, and a
// unit told in the file to walk across.
json wallScene(json walkableLayers) {
    // The wall is as long as the floor, 20 along z, so there is no way round it: the unit gets
    // across only if the wall's layer is left out of the bake.
    return {
        {"name", "Yard"},
        {"objects",
         json::array(
             {object("Settings", {0, 0, 0},
                     json::array({{{"type", "NavMeshSettings"},
                                   {"fields",
                                    {{"agentRadius", 0.4}, {"walkableLayers", walkableLayers}}}}})),
              object("Floor", {0, -0.5, 0}, json::array({box({20, 1, 20})}), 8),
              object("Wall", {0, 1, 0}, json::array({box({0.4, 2, 20})}), 9),
              object("Unit", {-4, 0, 0},
                     json::array(
                         {{{"type", "NavAgent"},
                           {"fields",
                            {{"speed", 4}, {"radius", 0.4}, {"destination", {4, 0, 0}}}}}}))})}};
}

std::unique_ptr<engine::Scene> load(engine::World& world, const testing_support::TempDir& dir,
                                    const json& scene) {
    dir.write("scene.json", scene);
    std::vector<std::string> errors;
    auto loaded = engine::loadSceneFile((dir.path() / "scene.json").string(), false, -1,
                                        engine::AssetCache::of(world), errors);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(loaded) << (errors.empty() ? "" : errors.front());
    return loaded;
}

TEST(NavSceneFile, TheMeshIsBakedOnLoadFromTheWalkableLayersOnly) {
    struct Case {
        const char* name;
        json layers;
        bool crosses;  // the wall is left out of the bake, so the way across is open
    };
    const Case cases[] = {{"floor and wall", {8, 9}, false}, {"floor only", {8}, true}};
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        engine::World world;
        world.setScene(load(world, dir, wallScene(c.layers)));
        auto& nav = *world.module<engine::NavigationModule>();
        ASSERT_NE(nav.mesh(), nullptr) << c.name << ": " << nav.bakeError();
        auto* unit = world.scene().find("/Unit")->getComponent<engine::NavAgent>();
        EXPECT_TRUE(unit->isOnNavMesh()) << c.name;
        // With the wall baked in, the path is still not empty: it leads as far as the mesh allows.
        // What tells the cases apart is where it ends, not whether there is one.
        const std::vector<glm::vec3> path = nav.mesh()->findPath({-4, 0, 0}, {4, 0, 0});
        ASSERT_FALSE(path.empty()) << c.name;
        const glm::vec2 end(path.back().x, path.back().z);
        EXPECT_EQ(glm::length(end - glm::vec2(4, 0)) < 0.1f, c.crosses) << c.name;
        // 8 units at speed 4 take about two seconds, so 300 frames leave ample time to arrive. A
        // blocked unit must stay on its side of the wall's near face at x = -0.2.
        testing_support::runFrames(world, 60 * 5);
        const float x = unit->transform().position().x;
        if (c.crosses)
            EXPECT_NEAR(x, 4.f, 0.1f) << c.name;
        else
            EXPECT_LT(x, -0.2f) << c.name;
    }
}

TEST(NavSceneFile, ALoadBakesOnceWhenEveryObjectOfTheSceneIsOn) {
    // The unit comes on before the wall and the crate: a bake at its enabling would miss the
    // wall, or take the crate, whose body is not attached yet, for scenery.
    json scene = {
        {"name", "Pen"},
        {"objects",
         json::array({object("Floor", {0, -0.5, 0}, json::array({box({17, 1, 17})})),
                      object("Unit", {-4, 0, 0},
                             json::array({{{"type", "NavAgent"}, {"fields", {{"radius", 0.4}}}}})),
                      object("Wall", {0, 1, 0}, json::array({box({0.4, 2, 17})})),
                      object("Crate", {-4, 0.5, 4},
                             json::array({box({1, 1, 1}), {{"type", "Rigidbody"}}}))})}};
    testing_support::TempDir dir;
    engine::World world;
    // The count goes up by one only if the same scenery is not cached yet; the floor of 17 keeps
    // this scene different from wallScene with its floor of 20.
    const std::size_t bakes = engine::NavMeshCache::instance().bakeCount();
    world.setScene(load(world, dir, scene));
    auto& nav = *world.module<engine::NavigationModule>();
    EXPECT_EQ(nav.bakeCount(), 1u);
    EXPECT_EQ(engine::NavMeshCache::instance().bakeCount(), bakes + 1);
    ASSERT_NE(nav.mesh(), nullptr) << nav.bakeError();
    EXPECT_TRUE(world.scene().find("/Unit")->getComponent<engine::NavAgent>()->isOnNavMesh());
    const std::vector<glm::vec3> blocked = nav.mesh()->findPath({-4, 0, 0}, {4, 0, 0});
    ASSERT_FALSE(blocked.empty());
    EXPECT_LT(blocked.back().x, 0.f) << "the wall is part of the bake";
    // Were the crate baked in, the mesh would have a hole round (-4, 4) and the path would end
    // beside it, at least half a crate away.
    const std::vector<glm::vec3> underCrate = nav.mesh()->findPath({-4, 0, 0}, {-4, 0, 4});
    ASSERT_FALSE(underCrate.empty());
    EXPECT_NEAR(underCrate.back().z, 4.f, 0.1f) << "the crate is no scenery";
}

TEST(NavSceneFile, LoadingTheSameLevelAgainTakesTheBakeFromTheCache) {
    testing_support::TempDir dir;
    engine::World world;
    world.setScene(load(world, dir, wallScene({8, 9})));
    // Taken after the first load, which may itself be served from the cache when an earlier test
    // loaded the same yard.
    const std::size_t bakes = engine::NavMeshCache::instance().bakeCount();
    world.setScene(load(world, dir, wallScene({8, 9})));
    EXPECT_EQ(engine::NavMeshCache::instance().bakeCount(), bakes);
    EXPECT_NE(world.module<engine::NavigationModule>()->mesh(), nullptr);
}

}  // namespace
