/*
 * Checks what short runs without a display print and leave on disk: the progress lines and summary
 * of play, its trace, and the files in the user and temporary folders. The tests clear DISPLAY and
 * WAYLAND_DISPLAY before they start the program, so play goes headless on a desktop machine too.
 * Output and files are read after runStackfort has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// A newline at the end adds no empty line, but a blank line in the middle counts as one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(HeadlessRunTest, PlayWithoutADisplayReportsProgressInGameTimeAndEndsWithTheSummary) {
    const ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    const auto r = runStackfort({"play", "--level", "0", "--seconds", "25"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    // The header, a progress line at 0, 10 and 20 s, and the summary: 25 s ends before a fourth
    // mark is due.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0], "No display: playing level 0 headless with the bot.");
    const char* marks[] = {"    0.0 s  level 0 (Level1)  ", "   10.0 s  level 0 (Level1)  ",
                           "   20.0 s  level 0 (Level1)  "};
    for (int i = 0; i < 3; ++i) {
        // rfind from position 0 is a prefix test. The text after the mark depends on how the bot
        // plays, so just its labels are looked for.
        EXPECT_EQ(lines[1 + i].rfind(marks[i], 0), 0u) << lines[1 + i];
        EXPECT_NE(lines[1 + i].find("  carried "), std::string::npos) << lines[1 + i];
        EXPECT_NE(lines[1 + i].find("  castles "), std::string::npos) << lines[1 + i];
    }
    // By ten seconds the bot has tapped start and the round is on.
    EXPECT_NE(lines[2].find("  GameStart  "), std::string::npos) << lines[2];
    const json summary = json::parse(lines[4]);
    EXPECT_EQ(summary["result"], "running");
    // The run ends on a frame, not at exactly 25 s, hence the tolerance.
    EXPECT_NEAR(summary["gameTime"].get<double>(), 25.0, 0.05);
}

TEST(HeadlessRunTest, PlayWithoutADisplayWritesTheTraceItIsGiven) {
    const ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    TempDir out;
    const auto trace = out.path() / "trace.jsonl";
    const auto r = runStackfort({"play", "--level", "0", "--seconds", "12", "--user-dir",
                                 out.path().string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(trace);
    std::vector<json> events;
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    ASSERT_FALSE(events.empty()) << "no trace written";
    EXPECT_EQ(events.front()["type"], "scene_loaded");
    EXPECT_EQ(events.front()["buildIndex"], 0);
    // The bot's tap on start is in it, stamped with the frame it happened in.
    const auto started = std::find_if(events.begin(), events.end(), [](const json& e) {
        // The type is tested first because operator[] on a const json needs the key to exist, and
        // a line of another type may have no event.
        return e["type"] == "analytics" && e["event"] == "game_started";
    });
    ASSERT_NE(started, events.end());
    EXPECT_GT((*started)["frame"].get<long>(), 0);

    // The folder "missing" is never created, so the trace file cannot be opened.
    const auto unwritable =
        runStackfort({"play", "--level", "0", "--seconds", "1", "--user-dir", out.path().string(),
                      "--trace", (out.path() / "missing" / "trace.jsonl").string()});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find("cannot write the trace"), std::string::npos) << unwritable.err;
}

TEST(HeadlessRunTest, UserDataGoesWhereToldAndNothingOutlivesTheRunInTheTemporaryFolder) {
    // Both folders are made before TMPDIR changes, so the user folder cannot land inside the one
    // that must end up empty.
    TempDir tmp, user;
    {
        const ScopedEnv tmpdir("TMPDIR", tmp.path().string());
        const ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
        const std::string script =
            (testing_support::scenarioDir() / "start_then_win.json").string();
        // The first two runs name no user folder, so whatever they keep for the user must not stay
        // behind in TMPDIR either. The third names one, and its analytics are read below.
        EXPECT_EQ(
            runStackfort({"sim", "--level", "0", "--seconds", "3", "--input", script}).exitCode, 0);
        EXPECT_EQ(runStackfort({"play", "--level", "0", "--seconds", "1"}).exitCode, 0);
        EXPECT_EQ(runStackfort({"sim", "--level", "0", "--seconds", "3", "--input", script,
                                "--user-dir", user.path().string()})
                      .exitCode,
                  0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    std::ifstream analytics(user.path() / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(analytics, first));
    EXPECT_EQ(json::parse(first)["event"], "game_started");
}

}  // namespace
