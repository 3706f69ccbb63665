#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::TempDir;

const json& fieldsOf(const json& dump, const std::string& path, const std::string& type) {
    for (const json& o : dump["objects"])
        if (o["path"] == path)
            for (const json& c : o["components"])
                if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type + " on " + path);
}

// A field with loose wood (and some stone) and a station that wants 5 wood to build and 3 to
// work: the bot taps start, gathers only what the station's panel asks for, builds it, feeds it
// and waits by it while it fires.
TEST(BotRoundTest, GathersWhatTheStationAsksForBuildsAndFeedsIt) {
    const testing_support::ScenarioRun run("bot_builds_station.json", {"--bot", "--seconds", "30"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    std::vector<std::string> phases;
    for (const std::string& line : run.traceLines()) {
        const json e = json::parse(line);
        if (e["type"] != "log") continue;
        const std::string text = e["text"];
        EXPECT_NE(e["severity"], "error") << text;
        if (text.rfind("bot ", 0) != 0) continue;
        const auto at = text.find("phase=");
        phases.push_back(text.substr(at + 6, text.find(' ', at) - at - 6));
    }
    // Start first, gathering before carrying, and standing by the firing station at the end.
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(phases.front(), "Start");
    EXPECT_EQ(phases[1], "Gather");
    EXPECT_NE(std::find(phases.begin(), phases.end(), "Carry"), phases.end());
    EXPECT_EQ(phases.back(), "Wait");

    const json dumps = run.dump();
    const json& station = fieldsOf(dumps.back(), "/Station", "WeaponController");
    EXPECT_TRUE(station["isBuild"]);
    EXPECT_TRUE(station["isFire"]);
    EXPECT_EQ(station["_stackBuild"][0]["_resourceCount"], 5);
    // Fed once: every work item went in, the counts were reset when it started firing.
    EXPECT_EQ(station["_stackWork"][0]["_resourceCount"], 0);
}

// A workshop's feed that brings out a station still hidden is a step towards the castles, not a
// level for its own sake: on the level where feeding the workshop opens the archers' tower, the
// bot feeds it, builds the tower and wins with its archers shooting.
TEST(BotRoundTest, FeedsAWorkshopWhoseLevelOpensTheNextStation) {
    TempDir out;
    const auto dump = out.path() / "dump.json";
    const auto r = runStackfort(
        {"sim", "--scene", (testing_support::dataDir() / "scenes/level4.json").string(), "--bot",
         "--seconds", "240", "--stop-on", "game_finished", "--dump", dump.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["result"], "won");
    json dumps;
    std::ifstream(dump) >> dumps;
    EXPECT_GE(fieldsOf(dumps.back(), "/Workshop", "TechBuildController")["_level"], 2);
    EXPECT_TRUE(fieldsOf(dumps.back(), "/ArcherTower", "WeaponController")["isBuild"]);
    EXPECT_GT(fieldsOf(dumps.back(), "/ArcherTower/ArcherL", "Archer")["_fireCount"], 0);
}

// The wood nearest the start lies in a pen the player cannot get into. Walking up to its fence
// brings another item of the pile nearest with every step aside; the bot gives the whole pile up
// at once and wins with the wood it can reach, leaving the pile where it lies.
TEST(BotRoundTest, GivesUpOnAPileBehindAFenceAndWinsWithWhatItCanReach) {
    const testing_support::ScenarioRun run(
        "bot_fenced_pile.json", {"--bot", "--seconds", "300", "--stop-on", "game_finished"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(json::parse(run.result.out)["result"], "won");
    const json last = run.dump().back();
    for (int i = 0; i < 9; ++i) {
        const std::string path = "/Pen/Wood" + std::to_string(i);
        const auto pickup = std::find_if(last["objects"].begin(), last["objects"].end(),
                                         [&path](const json& o) { return o["path"] == path; });
        ASSERT_NE(pickup, last["objects"].end()) << path;
        EXPECT_TRUE((*pickup)["activeInHierarchy"].get<bool>()) << path;
    }
}

// A wall splits the field, open only at its east end. Back from the catapult for more wood, the
// character runs into it from the far side: a moment's step aside does not get it round, so after
// 30 s of getting nowhere the bot says it re-plans, walks along the wall past its end and wins.
TEST(BotRoundTest, ReplansWhenAWallKeepsItFromItsGoalAndStillWins) {
    const testing_support::ScenarioRun run(
        "bot_walled_station.json", {"--bot", "--seconds", "400", "--stop-on", "game_finished"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(json::parse(run.result.out)["result"], "won");
    int replans = 0;
    for (const std::string& line : run.traceLines()) {
        const json e = json::parse(line);
        if (e["type"] == "log" && e["text"].get<std::string>().find(
                                      "re-plans after 30 s without progress") != std::string::npos)
            ++replans;
    }
    EXPECT_GE(replans, 1);
}

}  // namespace
