/*
 * Takes physics components from JSON through the scene loader into a running simulation. Each test
 * builds a scene as a json value, writes it to a temporary directory and loads it with the asset
 * cache of the fixture's world. One test hands the loaded scene to the world and steps it, so the
 * fields are checked both by how the ball moves and by reading the components back. The other
 * gives the loader an unknown constraint name and checks that no scene comes back and that the
 * single error points at the exact array element.
 */
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "physics_fixture.h"
#include "support/test_support.h"

namespace {

using namespace physics_test;
using nlohmann::json;

// Only the position of the transform is written; rotation and scale are left to the loader.
json objectJson(const std::string& name, json position, json components) {
    return {{"name", name}, {"transform", {{"position", position}}}, {"components", components}};
}

// The physics components as level files write them.
TEST_F(PhysicsTest, BodiesAndCollidersLoadFromSceneFiles) {
    testing_support::TempDir dir;
    const json scene = {
        {"name", "Drop"},
        {"objects",
         json::array(
             {objectJson("Floor", {0, -0.5, 0},
                         json::array({{{"type", "BoxCollider"},
                                       {"fields",
                                        {{"size", {20, 1, 20}},
                                         {"friction", 0.2},
                                         {"bounciness", 0.1},
                                         {"frictionCombine", "Maximum"}}}}})),
              objectJson(
                  "Ball", {0, 3, 0},
                  json::array({{{"type", "SphereCollider"},
                                {"fields", {{"radius", 0.5}, {"center", {0, 0, 0}}}}},
                               {{"type", "Rigidbody"},
                                {"fields",
                                 {{"mass", 2},
                                  {"velocity", {3, 0, 0}},
                                  {"constraints", {"FreezePositionX", "FreezePositionZ"}}}}}})),
              objectJson(
                  "Area", {0, 1, 0},
                  json::array(
                      {{{"type", "CapsuleCollider"},
                        {"fields",
                         {{"isTrigger", true}, {"radius", 1}, {"height", 3}, {"direction", 1}}}},
                       {{"type", "MeshCollider"},
                        {"fields", {{"mesh", "cube"}, {"isTrigger", true}}}}}))})}};
    dir.write("scene.json", scene);
    std::vector<std::string> errors;
    auto loaded = engine::loadSceneFile((dir.path() / "scene.json").string(), false, -1,
                                        engine::AssetCache::of(world), errors);
    // Fatal, since the scene is moved into the world next. The message reads the first error only
    // when there is one.
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors.front());
    world.setScene(std::move(loaded));
    steps(150);
    engine::GameObject& ball = *world.scene().find("/Ball");
    // The file gives the ball a velocity of 3 along x, so staying at 0 shows that FreezePositionX
    // took effect.
    EXPECT_NEAR(ball.transform().position().x, 0.f, 1e-6f);
    // The floor's top is at -0.5 + 1 / 2 = 0, so a ball of radius 0.5 dropped from y = 3 comes to
    // rest with its centre at 0.5.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(ball.getComponent<engine::Rigidbody>()->mass, 2.f);
    EXPECT_TRUE(world.scene().find("/Area")->getComponent<engine::MeshCollider>()->isTrigger);
    // Surface fields named in the file are set; the others keep their defaults.
    const engine::PhysicsMaterial& floor =
        world.scene().find("/Floor")->getComponent<engine::BoxCollider>()->material;
    EXPECT_EQ(floor.friction, 0.2f);
    EXPECT_EQ(floor.bounciness, 0.1f);
    EXPECT_EQ(floor.frictionCombine, engine::PhysicsMaterialCombine::Maximum);
    EXPECT_EQ(floor.bounceCombine, engine::PhysicsMaterialCombine::Average);
    // The ball's collider names no surface fields, so it must show the default friction, untouched
    // by the floor's 0.2.
    EXPECT_EQ(ball.getComponent<engine::SphereCollider>()->material.friction, 0.6f);
}

TEST_F(PhysicsTest, AMisspelledConstraintIsReportedWithItsPlace) {
    testing_support::TempDir dir;
    const json scene = {
        {"name", "Bad"},
        {"objects",
         json::array({objectJson(
             "Ball", {0, 0, 0},
             json::array({{{"type", "Rigidbody"},
                           {"fields", {{"constraints", {"FreezeRotation", "FreezeUp"}}}}}}))})}};
    dir.write("scene.json", scene);
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::loadSceneFile((dir.path() / "scene.json").string(), false, -1,
                                       engine::AssetCache::of(world), errors));
    ASSERT_EQ(errors.size(), 1u);
    // Indices count from zero: FreezeRotation at 0 is accepted, so the path must end in 1.
    EXPECT_NE(errors[0].find(
                  "/objects/0/components/0/fields/constraints/1: \"FreezeUp\" is not a member"),
              std::string::npos)
        << errors[0];
}

}  // namespace
