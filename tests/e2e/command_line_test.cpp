/*
 * Drives the stackfort program from outside and checks the results of whole runs: the summary on
 * stdout, the frame dumps and the event trace. The helpers turn those files into small values,
 * such as the visible panels or the game state of one frame, which the tests compare with what a
 * scripted run must produce. Other tests cover validate, schema, version, the ways to spell
 * options, and the make goals. Files go to a temporary folder per test, so no test depends on
 * another's output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runProgram;
using testing_support::runStackfort;
using testing_support::TempDir;

// Reads a trace with one JSON value per line. A line that does not parse throws, which fails the
// calling test; a file that cannot be opened gives an empty list.
std::vector<json> readLines(const std::filesystem::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// Maps the name of each panel directly under the canvas to whether it is shown. Two slashes mark a
// direct child: "/Canvas/UIStart" is taken, while "/Canvas/UIStart/StartButton" has three and is
// left out. activeInHierarchy is read so that a panel under a hidden parent counts as hidden.
json activePanels(const json& frameDump) {
    json out = json::object();
    for (auto& o : frameDump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("/Canvas/UI", 0) == 0 && std::count(path.begin(), path.end(), '/') == 2)
            out[o["name"].get<std::string>()] = o["activeInHierarchy"];
    }
    return out;
}

// Returns the state held by the first GameManager found, or an empty string when the frame has
// none, which then fails the comparison in the caller.
std::string gameState(const json& frameDump) {
    for (auto& o : frameDump["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "GameManager") return c["fields"]["currentState"];
    return "";
}

// Follows one scripted game through three dumped frames, one before the start click, one in play
// and one after the win, and then checks that the trace tells the same story.
TEST(CommandLineTest, StartThenWinShowsTheFlowInDumpAndTrace) {
    TempDir out;
    const auto r = runStackfort({"sim", "--level", "0", "--seconds", "3", "--input",
                                 (testing_support::scenarioDir() / "start_then_win.json").string(),
                                 "--dump", (out.path() / "dump.json").string(), "--dump-at",
                                 "10,60,150", "--trace", (out.path() / "trace.jsonl").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json summary = json::parse(r.out);
    EXPECT_EQ(summary["result"], "won");
    // Frames count from 0, so the last of these is frame 180.
    EXPECT_EQ(summary["frames"], 181);

    json dumps;
    std::ifstream(out.path() / "dump.json") >> dumps;
    // The dumps stand in the order of --dump-at: index 0 is frame 10, index 1 frame 60 and index 2
    // frame 150. The size is asserted first because the indexing below relies on it.
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(gameState(dumps[0]), "GameAwake");
    // The whole object is compared, so a panel that is missing or added fails too, not just one in
    // the wrong state.
    EXPECT_EQ(activePanels(dumps[0]),
              (json{{"UIStart", true}, {"UIPlay", false}, {"UILose", false}, {"UIWin", false}}));
    EXPECT_EQ(gameState(dumps[1]), "GameStart");
    EXPECT_EQ(activePanels(dumps[1]),
              (json{{"UIStart", false}, {"UIPlay", true}, {"UILose", false}, {"UIWin", false}}));
    EXPECT_EQ(gameState(dumps[2]), "GameWin");
    EXPECT_EQ(activePanels(dumps[2]),
              (json{{"UIStart", false}, {"UIPlay", false}, {"UILose", false}, {"UIWin", true}}));

    // Counted rather than just looked for, so that entering a state twice, and reporting it twice,
    // is caught.
    int started = 0, finished = 0, winLines = 0;
    for (const json& e : readLines(out.path() / "trace.jsonl")) {
        // value() supplies a default because lines of other types may lack the key; operator[] on
        // a const json must not be given a missing key.
        if (e.value("event", "") == "game_started") {
            ++started;
            EXPECT_EQ(e["level"], "0");
        }
        if (e.value("event", "") == "game_finished") {
            ++finished;
            EXPECT_EQ(e["complete"], true);
            EXPECT_EQ(e["score"], 100.0);
        }
        if (e.value("type", "") == "log" && e["text"] == "Game Win State!") ++winLines;
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(winLines, 1);
}

// Seed and input are fixed, so the two dumps must agree byte for byte, from the first frame to the
// last.
TEST(CommandLineTest, TheSameInputGivesIdenticalDumps) {
    TempDir out;
    for (const char* name : {"a.json", "b.json"}) {
        const auto r =
            runStackfort({"sim", "--level", "0", "--frames", "200", "--seed", "7", "--input",
                          (testing_support::scenarioDir() / "start_then_win.json").string(),
                          "--dump", (out.path() / name).string(), "--dump-at", "0,50,199"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::ifstream a(out.path() / "a.json"), b(out.path() / "b.json");
    std::string ta((std::istreambuf_iterator<char>(a)), {}),
        tb((std::istreambuf_iterator<char>(b)), {});
    // Two files that could not be read would both come out empty and compare equal.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
}

// Wins by calling WinGame directly instead of playing. The three events depend on their order: the
// game is started, then won, and only then is the button on the win panel clicked.
TEST(CommandLineTest, NextLevelLoadsTheSceneOfTheNextBuildIndex) {
    TempDir out;
    out.write(
        "input.json",
        json{{"events",
              {{{"at", 0.1}, {"click", "/Canvas/UIStart/StartButton"}},
               {{"at", 0.2},
                {"invoke",
                 {{"ref", "/Managers"}, {"component", "GameManager"}, {"method", "WinGame"}}}},
               {{"at", 0.3}, {"click", "/Canvas/UIWin/NextLevelButton"}}}}});
    // The run stops at the first scene_loaded, well before the 5 seconds are up if the click
    // works. That is why the event must be the last line of the trace.
    const auto r = runStackfort({"sim", "--level", "0", "--seconds", "5", "--input",
                                 (out.path() / "input.json").string(), "--stop-on", "scene_loaded",
                                 "--trace", (out.path() / "t.jsonl").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The summary still reports the win although the next scene has been loaded by then.
    EXPECT_EQ(json::parse(r.out)["result"], "won");
    const auto lines = readLines(out.path() / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["type"], "scene_loaded");
    EXPECT_EQ(lines.back()["buildIndex"], 1);
    EXPECT_EQ(lines.back()["name"], "Level2");
}

TEST(CommandLineTest, ValidatePassesOnTheShippedDataAndFailsOnABrokenFile) {
    const auto ok = runStackfort({"validate"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;

    TempDir dir;
    // One object carries two mistakes, a layer outside 0..31 and an unknown component type. Both
    // must be reported from one pass, so validation may not stop at the first.
    dir.write(
        "broken.json",
        json{{"name", "Broken"},
             {"objects",
              {{{"name", "A"}, {"layer", 99}, {"components", {{{"type", "NoSuchThing"}}}}}}}});
    const auto bad = runStackfort({"validate", (dir.path() / "broken.json").string()});
    EXPECT_EQ(bad.exitCode, 2);
    // The place is given as a path with the object's index, followed by its name in parentheses.
    EXPECT_NE(bad.err.find("/objects/0 (A)/layer: layer must be 0..31"), std::string::npos)
        << bad.err;
    EXPECT_NE(bad.err.find("/objects/0 (A)/components/0 (NoSuchThing)/type: unknown component type "
                           "\"NoSuchThing\""),
              std::string::npos);
}

// Mistakes in a script and mistakes in the arguments share status 2.
TEST(CommandLineTest, BadUsageAndBadScriptsExitWithTwo) {
    TempDir dir;
    // The first event has a good time and an unknown key, the second a time that is no number;
    // both are expected in the same report.
    dir.write("script.json",
              json{{"events", {{{"at", 1}, {"dance", true}}, {{"at", "soon"}, {"click", "/X"}}}}});
    const auto script =
        runStackfort({"sim", "--level", "0", "--input", (dir.path() / "script.json").string()});
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_NE(script.err.find("/events/0/dance: unknown key"), std::string::npos) << script.err;
    EXPECT_NE(script.err.find("/events/1/at: expected a time in seconds"), std::string::npos);
    EXPECT_EQ(runStackfort({"sim"}).exitCode, 2);
    // Level 9 has to lie past the last build index. Indices start at 0, so this line needs a
    // higher number once there are ten levels.
    EXPECT_EQ(runStackfort({"sim", "--level", "9"}).exitCode, 2);
    EXPECT_EQ(runStackfort({"sim", "--level", "0", "--frames", "ten"}).exitCode, 2);
    EXPECT_EQ(runStackfort({"fly"}).exitCode, 2);
}

// The scene definition is looked up by its place, while the component and field names are only
// searched for in the text, wherever the schema puts them.
TEST(CommandLineTest, SchemaDescribesSceneFilesAndEveryComponent) {
    const auto r = runStackfort({"schema"});
    ASSERT_EQ(r.exitCode, 0);
    const json schema = json::parse(r.out);
    EXPECT_TRUE(schema["$defs"].contains("scene"));
    EXPECT_NE(r.out.find("\"GameManager\""), std::string::npos);
    EXPECT_NE(r.out.find("\"_resourceMaxCount\""), std::string::npos);
}

// `make run` is the quick way in: it builds the game program alone; `make test` builds everything.
TEST(CommandLineTest, MakeRunBuildsOnlyTheGameProgram) {
    // BUILD points to an empty temporary folder, so a build folder already in the source tree has
    // no influence on the result.
    TempDir build;
    const std::string source = std::filesystem::path(STACKFORT_TEST_DIR).parent_path().string();
    for (const auto& [goal, onlyTheGame] : {std::pair{"run", true}, std::pair{"test", false}}) {
        // With -n make prints the commands of a goal instead of running them, which lets the test
        // read what would be built without building it.
        const auto r =
            runProgram("make", {"-n", "-C", source, goal, "BUILD=" + build.path().string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        int builds = 0;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("cmake --build") == std::string::npos) continue;
            ++builds;
            // The target must be named for "run" and must be absent for "test", so one comparison
            // covers both goals.
            EXPECT_EQ(line.find("--target stackfort") != std::string::npos, onlyTheGame)
                << goal << ": " << line;
        }
        // Also guards the loop above, which would check nothing if no build command were printed.
        EXPECT_EQ(builds, 1) << goal << ":\n" << r.out;
    }
}

TEST(CommandLineTest, VersionNamesTheReleaseAndTheCommitBuiltFrom) {
    const auto byOption = runStackfort({"--version"});
    const auto byCommand = runStackfort({"version"});
    ASSERT_EQ(byOption.exitCode, 0) << byOption.err;
    // The commit is optional: "stackfort 1.2.3" and "stackfort 1.2.3 (commit ab12)" both match.
    // regex_match covers the whole output, so nothing may stand before or after that one line.
    EXPECT_TRUE(std::regex_match(
        byOption.out, std::regex(R"(stackfort \d+\.\d+\.\d+( \(commit [0-9a-f]+\))?\n)")))
        << byOption.out;
    EXPECT_EQ(byCommand.out, byOption.out);
    EXPECT_EQ(runStackfort({"version", "extra"}).exitCode, 2);
    // After a command, --version answers before anything runs, whatever else the line holds.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sim", "--version"},
                                                 {"play", "--level", "0", "--version"},
                                                 {"validate", "no-such-file.json", "--version"},
                                                 {"schema", "--version"},
                                                 {"screenshot", "--version"}}) {
        const auto r = runStackfort(args);
        // A bare sim exits with 2, as tested above, so status 0 shows that --version was answered
        // before the arguments were judged.
        EXPECT_EQ(r.exitCode, 0) << args.front() << "\n" << r.err;
        EXPECT_EQ(r.out, byOption.out) << args.front();
    }
}

// Runs the same short game with both spellings and compares the dumps, which shows that the values
// were used and not merely accepted.
TEST(CommandLineTest, AnOptionsValueMayFollowAnEqualsSign) {
    TempDir out;
    const auto spaced = runStackfort(
        {"sim", "--level", "0", "--frames", "30", "--dump", (out.path() / "spaced.json").string()});
    const auto joined = runStackfort(
        {"sim", "--level=0", "--frames=30", "--dump=" + (out.path() / "joined.json").string()});
    ASSERT_EQ(spaced.exitCode, 0) << spaced.err;
    ASSERT_EQ(joined.exitCode, 0) << joined.err;
    // Confirms that the joined number was read as 30.
    EXPECT_EQ(json::parse(joined.out)["frames"], 30);
    std::ifstream a(out.path() / "spaced.json"), b(out.path() / "joined.json");
    const std::string ta((std::istreambuf_iterator<char>(a)), {}),
        tb((std::istreambuf_iterator<char>(b)), {});
    // Keeps two empty reads from passing as equal dumps.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
}

}  // namespace
