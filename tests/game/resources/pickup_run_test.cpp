#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace {

using nlohmann::json;

// The real player prefab walks with the stick over four wood pickups, is killed, drops what it
// carries, respawns at the origin and walks over the drops again (the scenario and its input
// script lie beside the other scenarios).
TEST(PickupRunTest, PickupsCollectedDroppedOnDeathAndCollectedAgain) {
    const testing_support::ScenarioRun run(
        "items_pickup_run.json",
        {"--input", (testing_support::scenarioDir() / "items_pickup_run_input.json").string(),
         "--seconds", "8", "--dump-at", "119,125,479"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    const json frames = run.dump();
    ASSERT_EQ(frames.size(), 3u);
    struct Seen {
        int wood = -1, stackCounter = -1;
        std::vector<json> thrown;
        int placedWood = 0;
    };
    auto look = [](const json& frame) {
        Seen s;
        for (const json& o : frame["objects"]) {
            for (const json& c : o["components"]) {
                if (o["path"] == "/Player" && c["type"] == "StackController") {
                    s.stackCounter = c["fields"]["stackCounter"];
                    for (const json& rec : c["fields"]["_stack"])
                        if (rec["_resourceName"] == "Wood") s.wood = rec["_resourceCount"];
                }
                if (c["type"] == "Collectable") {
                    if (o["name"] == "ThrownPickup") s.thrown.push_back(o);
                    if (std::string(o["name"]).rfind("Wood", 0) == 0) ++s.placedWood;
                }
            }
        }
        return s;
    };

    const Seen walked = look(frames[0]);
    EXPECT_EQ(walked.wood, 4);
    EXPECT_EQ(walked.stackCounter, 4);
    EXPECT_EQ(walked.placedWood, 0);

    const Seen died = look(frames[1]);
    EXPECT_EQ(died.wood, 0);
    EXPECT_EQ(died.stackCounter, 0);
    ASSERT_EQ(died.thrown.size(), 4u);  // one per carried item, of the carried kind, on the ground
    for (const json& p : died.thrown) {
        EXPECT_NEAR(p["position"][1].get<float>(), 0.f, 0.3f);
        for (const json& c : p["components"]) {
            if (c["type"] == "Collectable") {
                EXPECT_EQ(c["fields"]["collectResource"],
                          json({{"asset", "assets/resources/wood.json"}}));
            }
        }
    }

    const Seen again = look(frames[2]);
    EXPECT_EQ(again.wood, 4);
    EXPECT_TRUE(again.thrown.empty());

    for (const std::string& line : run.traceLines())
        EXPECT_EQ(line.find("\"severity\":\"error\""), std::string::npos) << line;
}

}  // namespace
