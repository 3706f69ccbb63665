#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace {

using nlohmann::json;

// The station prefabs dropped into a small scene: the player stands where the sawmill's area and
// a catapult's area overlap, so it gathers the sawmill's wood and feeds the catapult until it is
// built; the other stations wait as blueprints showing what they need.
TEST(StationPrefabsTest, DroppedIntoASceneTheyWorkWithoutFurtherWiring) {
    const testing_support::ScenarioRun run(
        "station_prefabs.json",
        {"--input", (testing_support::scenarioDir() / "station_prefabs_input.json").string(),
         "--seconds", "6"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    const json frames = run.dump();
    const json& last = frames.is_array() ? frames.back() : frames;
    std::map<std::string, json> fields;                    // "path:Type" -> fields
    std::map<std::string, std::vector<std::string>> rows;  // station -> its live row texts
    for (const json& o : last["objects"]) {
        const std::string path = o["path"];
        for (const json& c : o["components"]) {
            fields[path + ":" + std::string(c["type"])] = c["fields"];
            const auto at = path.find("/Panel/Rows/");
            if (c["type"] == "UIText" && at != std::string::npos && o["activeInHierarchy"])
                rows[path.substr(0, at)].push_back(c["fields"]["text"]);
        }
    }

    const json& catapult = fields.at("/Catapult:WeaponController");
    EXPECT_TRUE(catapult["isBuild"]);
    EXPECT_TRUE(catapult["isFire"]);
    EXPECT_EQ(fields.at("/Catapult/Model/Turret:Turret")["weaponController"],
              (json{{"ref", "/Catapult"}, {"component", "WeaponController"}}));
    EXPECT_EQ(fields.at("/Tower/Model/TurretRight:Turret")["weaponController"],
              (json{{"ref", "/Tower"}, {"component", "WeaponController"}}));

    EXPECT_GT(fields.at("/Player:StackController")["_stack"][0]["_resourceCount"], 0);
    EXPECT_GT(fields.at("/Sawmill:ResourceController")["spawnCount"], 0);

    EXPECT_EQ(rows["/Tower"], (std::vector<std::string>{"0/10", "0/6"}));
    EXPECT_EQ(rows["/Workshop"], (std::vector<std::string>{"0/6"}));
    EXPECT_TRUE(rows["/Catapult"].empty());
    EXPECT_EQ(fields.at("/Quarry/BuildText:UIText")["text"], "0/10");
    EXPECT_EQ(fields.at("/Workshop/Model/LevelLabel:UIText")["text"], "LEVEL 1");

    for (const std::string& line : run.traceLines())
        EXPECT_EQ(line.find("\"severity\":\"error\""), std::string::npos) << line;
}

}  // namespace
