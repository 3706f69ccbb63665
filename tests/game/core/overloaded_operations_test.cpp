/*
 * Checks which overload is reached when an operation is called by name. The first test writes a
 * JSON script of three TakeDamage calls on one object's two components, loads and applies it, then
 * reads the failure count and the health left. The second binds a name to an event and looks at
 * the call it stored.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "engine/reflect/bound_event.h"
#include "game/player/health.h"
#include "game/resources/collectable.h"
#include "game/utilities/damagable.h"
#include "support/game_rig.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

// Builds one script event. A brace list passed as args becomes a JSON array, so {10} is one
// argument and {5, hit[0], hit[1]} is three.
json invoke(float at, const std::string& ref, const std::string& component,
            const std::string& method, json args) {
    return {
        {"at", at},
        {"invoke", {{"ref", ref}, {"component", component}, {"method", method}, {"args", args}}}};
}

// Operations of one name are reached by the count of their arguments, from input scripts.
TEST(OverloadedOperationsTest, AnInputScriptReachesEachOverloadByItsArguments) {
    engine::World world;
    game_rig::addGameManager(world.scene());
    engine::GameObject& castle = world.scene().createObject("Castle");
    auto& health = castle.addComponent<game::Health>();
    health.useHPBar = false;
    castle.addComponent<game::Damagable>();
    world.frame(1.f / 60.f);

    const json hit = json::array({json::array({0, 1, 0}), json::array({0, 0, 1})});
    testing_support::TempDir dir;
    dir.write("script.json",
              json{{"events",
                    {invoke(0.f, "/Castle", "Health", "TakeDamage", {10}),
                     invoke(0.f, "/Castle", "Health", "TakeDamage", {5, hit[0], hit[1]}),
                     invoke(0.f, "/Castle", "Damagable", "TakeDamage", {7, hit[0], hit[1]})}}});
    app::InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.load((dir.path() / "script.json").string(), errors)) << errors.front();
    // All three events are stamped 0, so a single apply at 1 covers them.
    script.apply(1.f);
    EXPECT_EQ(script.failures(), 0);
    EXPECT_EQ(health.GetHealth(), 85);
}

// A bound event takes the parameterless one of several overloads.
TEST(OverloadedOperationsTest, ABoundEventBindsTheParameterlessCollect) {
    engine::World world;
    auto& pickup = world.scene().createObject("Pickup").addComponent<game::Collectable>();
    engine::BoundEvent event;
    EXPECT_TRUE(event.add(pickup, "Collect"));
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(event.calls().size(), 1u);
    EXPECT_EQ(event.calls().front().method->arity, 0);
}

}  // namespace
