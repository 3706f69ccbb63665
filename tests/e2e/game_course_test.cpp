/*
 * Plays the levels from start to win with the bot at the controls, and checks the order they come
 * in and the progress that is kept between runs. The sim runs are judged by the trace they write
 * and the headless play by its standard output; jsonLines parses both. The user folder is the link
 * between runs, since progress.json in it tells a later run where to go on. Expected level orders
 * are computed modulo levelCount(), so they wrap to the first level whatever the length of the
 * build list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::levelCount;
using testing_support::runStackfort;
using testing_support::TempDir;

// Skips lines that do not start with a brace, so progress text may stand between the summaries. A
// line that does start with one must be whole JSON, or the parse throws and fails the test.
std::vector<json> jsonLines(std::istream& in) {
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(json::parse(line));
    return lines;
}

// A missing trace gives an empty list, not an error; the callers' comparisons then fail.
std::vector<json> traceOf(const fs::path& file) {
    std::ifstream in(file);
    return jsonLines(in);
}

// Throws when the run saved no progress, because an empty stream is not valid JSON.
json savedProgress(const TempDir& user) {
    std::ifstream in(user.path() / "progress.json");
    return json::parse(in);
}

// One process, the bot at the controls: every level is started and won once, in build order,
// and the last one's next level is the first again.
TEST(GameCourseTest, OneRunPlaysEveryLevelInTurnAndComesBackToTheFirst) {
    TempDir user, out;
    const int levels = levelCount();
    const fs::path trace = out.path() / "trace.jsonl";
    // The time is one budget for the whole course, 300 s per level: three levels get 900 s, and a
    // quick win leaves its rest to the others.
    const auto r =
        runStackfort({"sim", "--level", "0", "--bot", "--seconds", std::to_string(300 * levels),
                      "--user-dir", user.path().string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> loads;
    std::vector<int> started(levels, 0), finished(levels, 0);
    for (const json& e : traceOf(trace)) {
        if (e["type"] == "scene_loaded") {
            loads.push_back(e["buildIndex"]);
            // The load after the last level is the first level again. Reading stops there, before
            // the second round can add to the counts below.
            if (loads.size() == static_cast<std::size_t>(levels) + 1) break;
        } else if (e.value("event", "") == "game_started") {
            ++started.at(static_cast<std::size_t>(std::stoi(e["level"].get<std::string>())));
        } else if (e.value("event", "") == "game_finished") {
            EXPECT_EQ(e["complete"], true);
            // Credited to the scene loaded last, so a win is expected after its level's
            // scene_loaded line.
            ++finished.at(static_cast<std::size_t>(loads.back()));
        }
    }
    std::vector<int> expected;
    // With three levels this is 0, 1, 2, 0.
    for (int i = 0; i <= levels; ++i) expected.push_back(i % levels);
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(started, std::vector<int>(levels, 1));
    EXPECT_EQ(finished, std::vector<int>(levels, 1));
    // The run goes on into a second round, so where it starts next is not fixed here; how far it
    // got is.
    EXPECT_EQ(savedProgress(user)["reached"], levels - 1);
}

TEST(GameCourseTest, AWonLevelIsWhereTheNextProcessContinues) {
    TempDir user, out;
    // Both runs write to this one path. The check for a single started level holds only if the
    // second run replaces the first one's trace.
    const fs::path trace = out.path() / "trace.jsonl";
    const std::vector<std::string> common = {
        "--bot",      "--seconds",          "300",     "--stop-on",   "game_finished",
        "--user-dir", user.path().string(), "--trace", trace.string()};
    std::vector<std::string> first = {"sim", "--level", "0"};
    first.insert(first.end(), common.begin(), common.end());
    ASSERT_EQ(runStackfort(first).exitCode, 0);
    std::vector<std::string> second = {"sim", "--continue"};
    second.insert(second.end(), common.begin(), common.end());
    ASSERT_EQ(runStackfort(second).exitCode, 0);
    std::vector<std::string> levelsStarted;
    for (const json& e : traceOf(trace))
        if (e.value("event", "") == "game_started") levelsStarted.push_back(e["level"]);
    EXPECT_EQ(levelsStarted, std::vector<std::string>{"1"});
    // The second run won level 1, so 2 is saved, or 0 when the build has just two levels.
    EXPECT_EQ(savedProgress(user)["level"], 2 % levelCount());
}

// `make run` without a display: the bot plays every level once from the saved one, and each
// level ends with its own summary line.
TEST(GameCourseTest, HeadlessPlayGoesThroughEveryLevelFromTheSavedOne) {
    const testing_support::ScopedEnv noX("DISPLAY", std::nullopt),
        noWayland("WAYLAND_DISPLAY", std::nullopt);
    TempDir user;
    const int levels = levelCount();
    // The modulo keeps the saved level valid in a build of one level, where it becomes 0.
    const int saved = 1 % levels;
    user.write("progress.json", json{{"level", saved}});
    const auto r = runStackfort({"play", "--user-dir", user.path().string(), "--seconds", "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream out(r.out);
    std::string header;
    std::getline(out, header);
    EXPECT_EQ(header,
              "No display: playing level " + std::to_string(saved) + " headless with the bot.");
    std::vector<int> summaries;
    for (const json& s : jsonLines(out)) {
        EXPECT_EQ(s["result"], "won") << s;
        EXPECT_GT(s["levelTime"].get<double>(), 0.0);
        summaries.push_back(s["level"]);
    }
    std::vector<int> expected;
    // With three levels and 1 saved this is 1, 2, 0.
    for (int i = 0; i < levels; ++i) expected.push_back((saved + i) % levels);
    EXPECT_EQ(summaries, expected) << r.out;
}

}  // namespace
