#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/build_list.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::TempDir;

bool isUnit(const json& object) {
    return object.contains("prefab") &&
           object["prefab"].get<std::string>().rfind("prefabs/ai/", 0) == 0;
}

// The same objects with every unit, tower and guard post taken out, at any depth.
json withoutUnits(const json& objects) {
    json kept = json::array();
    for (json o : objects) {
        if (isUnit(o)) continue;
        if (o.contains("children")) o["children"] = withoutUnits(o["children"]);
        kept.push_back(std::move(o));
    }
    return kept;
}

json sceneFile(const std::string& path) {
    json scene;
    std::ifstream(testing_support::dataDir() / path) >> scene;
    return scene;
}

bool placesUnits(const json& objects) {
    for (const json& o : objects)
        if (isUnit(o) || (o.contains("children") && placesUnits(o["children"]))) return true;
    return false;
}

std::vector<std::string> armyLevels() {
    engine::BuildList build;
    std::vector<std::string> errors;
    build.load(testing_support::dataDir().string(), errors);
    std::vector<std::string> levels;
    for (const std::string& path : build.scenes())
        if (placesUnits(sceneFile(path)["objects"])) levels.push_back(path);
    return levels;
}

double botWinTime(const std::string& scene) {
    const auto r = runStackfort(
        {"sim", "--scene", scene, "--bot", "--seconds", "400", "--stop-on", "game_finished"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const json summary = json::parse(r.out);
    EXPECT_EQ(summary["result"], "won") << scene;
    return summary["gameTime"].get<double>();
}

class LevelArmies : public testing::TestWithParam<std::string> {};

// Where a level has armies they change how it is won: guards keep the castle from harm until the
// player's units clear them, so without the armies the bot's round takes a tenth longer or shorter
// at the least.
TEST_P(LevelArmies, ChangeTheBotsTimeToWinByATenth) {
    const std::string path = GetParam();
    TempDir dir;
    json scene = sceneFile(path);
    scene["objects"] = withoutUnits(scene["objects"]);
    dir.write("without_units.json", scene);

    const double with = botWinTime((testing_support::dataDir() / path).string());
    const double without = botWinTime((dir.path() / "without_units.json").string());
    EXPECT_GE(std::abs(with - without), 0.1 * without) << with << " s against " << without << " s";
}

INSTANTIATE_TEST_SUITE_P(EveryArmyLevel, LevelArmies, testing::ValuesIn(armyLevels()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
