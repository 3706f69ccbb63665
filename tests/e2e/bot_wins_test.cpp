#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::levelCount;
using testing_support::runStackfort;
using testing_support::TempDir;

// The level as loaded, one frame in.
json firstFrame(int level) {
    TempDir out;
    const auto dump = out.path() / "dump.json";
    const auto r = runStackfort(
        {"sim", "--level", std::to_string(level), "--frames", "1", "--dump", dump.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    json dumps;
    std::ifstream(dump) >> dumps;
    return dumps.back();
}

const json* fieldsOf(const json& frame, const std::string& type) {
    for (const json& o : frame["objects"])
        for (const json& c : o["components"])
            if (c["type"] == type) return &c["fields"];
    return nullptr;
}

class BotWinsLevel : public testing::TestWithParam<int> {};

// The bot plays the level from the start panel to the win, the way the command line runs it, and
// a round takes between one and four minutes of game time. A level without a weapon station can
// be won by no one, so it is not played.
TEST_P(BotWinsLevel, InOneToFourMinutes) {
    const int level = GetParam();
    if (!fieldsOf(firstFrame(level), "WeaponController")) GTEST_SKIP() << "no weapon station";
    TempDir out;
    const auto trace = out.path() / "trace.jsonl";
    const auto r = runStackfort({"sim", "--level", std::to_string(level), "--bot", "--seconds",
                                 "400", "--stop-on", "game_finished", "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json summary = json::parse(r.out);
    EXPECT_EQ(summary["result"], "won");
    EXPECT_GE(summary["gameTime"].get<double>(), 60.0);
    EXPECT_LE(summary["gameTime"].get<double>(), 240.0);

    bool complete = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        complete = complete || (e["type"] == "analytics" && e["event"] == "game_finished" &&
                                e["complete"] == true);
        // A fault caught at a component's boundary is logged as an error: none may happen.
        if (e["type"] == "log" && e["severity"] == "error") ADD_FAILURE() << e["text"];
    }
    EXPECT_TRUE(complete);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BotWinsLevel, testing::Range(0, levelCount()));

// The win panel of each level leads to the next one, and the last back to the first.
TEST(BotWinsTest, TheLevelsFollowEachOtherAndTheLastLeadsBackToTheFirst) {
    const int levels = levelCount();
    ASSERT_GE(levels, 6);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("build index " + std::to_string(level));
        const json frame = firstFrame(level);
        const json* manager = fieldsOf(frame, "LevelManager");
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ((*manager)["nextLevelIndex"], (level + 1) % levels);
    }
}

// On the win panel the bot taps next level, as a player would, and the next level loads.
TEST(BotWinsTest, TheWinPanelsNextLevelButtonLoadsTheNextLevel) {
    TempDir out;
    const auto trace = out.path() / "trace.jsonl";
    const auto r = runStackfort({"sim", "--level", "0", "--bot", "--seconds", "240", "--stop-on",
                                 "scene_loaded", "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long wonAt = -1, loadedAt = -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        if (e["type"] == "analytics" && e["event"] == "game_finished") wonAt = e["frame"];
        if (e["type"] == "scene_loaded" && e["buildIndex"] == 1) loadedAt = e["frame"];
    }
    ASSERT_GE(wonAt, 0);
    EXPECT_GT(loadedAt, wonAt);
}

// Played on and on from the first level, every visit of every level is won, the third as the
// first: nothing left of an earlier visit, and no throw of the world's dice (where a castle's
// rubble lands), may keep the bot from winning a later one.
TEST(BotWinsTest, EveryVisitOfEveryLevelIsWonOverALongRun) {
    const int levels = levelCount();
    TempDir out;
    const auto trace = out.path() / "trace.jsonl";
    // Three rounds of the whole course take about 1,820 s of game time.
    const auto r = runStackfort(
        {"sim", "--level", "0", "--bot", "--seconds", "2100", "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> wins(levels, 0);
    int visiting = -1;
    double since = 0;
    bool won = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        const double t = e["time"];
        if (e["type"] == "scene_loaded") {
            if (visiting >= 0) {
                EXPECT_TRUE(won) << "left level " << visiting << " unwon at " << t;
            }
            visiting = e["buildIndex"];
            since = t;
            won = false;
        } else if (e["type"] == "analytics" && e["event"] == "game_finished" &&
                   e["complete"] == true) {
            ASSERT_GE(visiting, 0);
            won = true;
            ++wins[visiting];
            EXPECT_LE(t - since, 240.0) << "level " << visiting << " won at " << t;
        } else if (e["type"] == "log" && e["severity"] == "error") {
            ADD_FAILURE() << e["text"];
        }
    }
    for (int level = 0; level < levels; ++level)
        EXPECT_GE(wins[level], 3) << "build index " << level;
}

}  // namespace
