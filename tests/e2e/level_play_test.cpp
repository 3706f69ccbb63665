/*
 * Plays the first level headless from input scripts and checks how far the player walks and how
 * carried items are dropped and picked up again. A test runs the game once through runLevelOne,
 * gets an array with one dump for each frame listed in `dumpAt`, and compares those dumps by
 * looking up objects by path and component fields by type.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace level_play_test {
namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::TempDir;

// The dump is parsed before `out` goes out of scope, so callers hold plain JSON and no file.
json runLevelOne(const std::string& script, double seconds, const std::string& dumpAt) {
    TempDir out;
    const auto r =
        runStackfort({"sim", "--level", "0", "--seconds", std::to_string(seconds), "--input",
                      (testing_support::scenarioDir() / script).string(), "--dump",
                      (out.path() / "dump.json").string(), "--dump-at", dumpAt});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    json dumps;
    std::ifstream(out.path() / "dump.json") >> dumps;
    return dumps;
}

// Returns a reference into `frame`, so the dump must outlive it.
const json& object(const json& frame, const std::string& path) {
    for (const json& o : frame["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no object " + path);
}

const json& fields(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}

int carried(const json& frame) {
    int n = 0;
    for (const json& s : fields(object(frame, "/Player"), "StackController")["_stack"])
        n += s["_resourceCount"].get<int>();
    return n;
}

// Inactive objects do not count, so a collected pickup that is still listed in a dump does not
// spoil the final zero.
int thrownPickups(const json& frame) {
    int n = 0;
    for (const json& o : frame["objects"])
        n += o["name"] == "ThrownPickup" && o["activeInHierarchy"] == true ? 1 : 0;
    return n;
}

// At 60 frames a second a run of 3 s has frames 0 to 179, so the second dump is the last frame.
// The two dumps lie two seconds apart, yet the distance must equal one second at _MoveSpeed,
// within 5 percent.
TEST(LevelPlayTest, OneSecondOfStickRightWalksMoveSpeedAlongX) {
    const json dumps = runLevelOne("level1_walk_right.json", 3.0, "59,179");
    ASSERT_EQ(dumps.size(), 2u);
    const json& before = object(dumps[0], "/Player");
    const json& after = object(dumps[1], "/Player");
    const float speed = fields(after, "PlayerController")["_MoveSpeed"];
    const float dx = after["position"][0].get<float>() - before["position"][0].get<float>();
    EXPECT_NEAR(dx, speed, 0.05f * speed);
    EXPECT_NEAR(after["position"][2].get<float>(), before["position"][2].get<float>(), 0.05f);
    EXPECT_NEAR(after["rotation"][1].get<float>(), 90.f, 0.5f);
}

// The dumps are taken with the items in hand, after the death, and on frame 599, the last of 10 s.
TEST(LevelPlayTest, DyingDropsEveryCarriedItemAndWalkingBackCollectsThem) {
    // Walk up the path collecting, die, respawn at the start and walk back over the drops.
    const json dumps = runLevelOne("level1_drop_and_recollect.json", 10.0, "200,240,599");
    ASSERT_EQ(dumps.size(), 3u);
    const int before = carried(dumps[0]);
    ASSERT_GT(before, 0);
    EXPECT_EQ(carried(dumps[1]), 0);
    EXPECT_EQ(thrownPickups(dumps[1]), before);
    for (const json& o : dumps[1]["objects"])
        if (o["name"] == "ThrownPickup") {
            EXPECT_LT(o["position"][1].get<float>(), 0.5f);
        }
    EXPECT_EQ(carried(dumps[2]), before);
    EXPECT_EQ(thrownPickups(dumps[2]), 0);
}

}  // namespace
}  // namespace level_play_test
