#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::levelCount;
using testing_support::runStackfort;
using testing_support::ScopedEnv;
using testing_support::slurp;
using testing_support::TempDir;

class RecordedBotWin : public testing::TestWithParam<int> {};

// The bot wins the level with its input recorded; the recording alone, with no bot, plays the
// same round to the same frame and leaves the world exactly as the bot's run did.
TEST_P(RecordedBotWin, ReplaysToTheSameWinOnTheSameFrame) {
    const std::string level = std::to_string(GetParam());
    TempDir out;
    const auto recording = out.path() / "recording.json";
    const auto botDump = out.path() / "bot.json", replayDump = out.path() / "replay.json";
    const std::vector<std::string> run = {"sim", "--level",   level,          "--seconds",
                                          "300", "--stop-on", "game_finished"};
    auto recordArgs = run;
    recordArgs.insert(recordArgs.end(),
                      {"--bot", "--record", recording.string(), "--dump", botDump.string()});
    const auto recorded = runStackfort(recordArgs);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const json botSummary = json::parse(recorded.out);
    ASSERT_EQ(botSummary["result"], "won");

    auto replayArgs = run;
    replayArgs.insert(replayArgs.end(),
                      {"--input", recording.string(), "--dump", replayDump.string()});
    const auto replayed = runStackfort(replayArgs);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const json replaySummary = json::parse(replayed.out);
    EXPECT_EQ(replaySummary["result"], "won");
    EXPECT_EQ(replaySummary["frames"], botSummary["frames"]);
    // Compared as text: byte-identical, not merely equal within a tolerance.
    EXPECT_TRUE(slurp(botDump) == slurp(replayDump)) << "the replay ended elsewhere";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RecordedBotWin, testing::Range(0, levelCount()));

// Every kind of script event, recorded and replayed with the recording alone: a finger dragged
// far past the stick's reach (the stick then reports values it would cut again), a held key,
// clicks, a call that clicks a button itself (written once, not also as the click), a field
// write and a time scale change. The dumps agree at each frame asked for.
TEST(RecordReplayTest, AScriptedPlayOfEveryKindOfInputReplaysFromItsRecording) {
    TempDir out;
    const auto script = out.path() / "script.json", recording = out.path() / "recording.json";
    std::ofstream(script) << R"({ "events": [
      { "at": 0.1, "invoke": { "ref": "/Canvas/UIStart/SoundButton", "component": "UIButton",
                               "method": "Click" } },
      { "at": 0.2, "click": "/Canvas/UIStart/StartButton" },
      { "at": 0.5, "until": 2.5, "drag": [[0.5, 0.8], [0.95, 0.5]] },
      { "at": 1.0, "until": 1.5, "key": "Space" },
      { "at": 1.2, "invoke": { "ref": "/Player", "component": "Health", "method": "TakeDamage",
                               "args": [10] } },
      { "at": 1.4, "set": { "ref": "/Castles/Castle", "component": "Health",
                            "field": "_hitPoints", "value": 100 } },
      { "at": 1.6, "timeScale": 0.5 },
      { "at": 2.8, "until": 4.0, "stick": [0.6, 0.8] } ] })";
    const auto run = [&](const std::filesystem::path& input, const std::string& dump, bool record) {
        std::vector<std::string> args = {"sim",
                                         "--level",
                                         "0",
                                         "--frames",
                                         "300",
                                         "--input",
                                         input.string(),
                                         "--dump-at",
                                         "60,150,299",
                                         "--dump",
                                         (out.path() / dump).string()};
        if (record) args.insert(args.end(), {"--record", recording.string()});
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return slurp(out.path() / dump);
    };
    const std::string scripted = run(script, "scripted.json", true);
    const std::string replayed = run(recording, "replayed.json", false);
    ASSERT_FALSE(scripted.empty());
    EXPECT_TRUE(scripted == replayed) << "the replay went elsewhere";
}

// Headless play records the whole course, every level and the taps between them, and says how
// to play it again; that command ends on the last level won.
TEST(RecordReplayTest, HeadlessPlayRecordsTheCourseAndNamesTheCommandThatReplaysIt) {
    TempDir out, user;
    const auto recording = out.path() / "course.json";
    const ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    const auto played = runStackfort({"play", "--level", "0", "--user-dir", user.path().string(),
                                      "--record", recording.string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::smatch m;
    const std::regex replay(
        "Recorded the play into (.+): stackfort sim --level 0 --frames "
        "([0-9]+) --input (.+) plays it again\\.");
    ASSERT_TRUE(std::regex_search(played.out, m, replay)) << played.out;
    EXPECT_EQ(m[1], recording.string());
    EXPECT_EQ(m[3], recording.string());

    const auto dump = out.path() / "dump.json";
    const auto replayed = runStackfort({"sim", "--level", "0", "--frames", m[2].str(), "--input",
                                        recording.string(), "--dump", dump.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(json::parse(replayed.out)["result"], "won");
    const json last = json::parse(slurp(dump)).back();
    EXPECT_EQ(last["scene"]["buildIndex"], levelCount() - 1);
}

// The window records what its player did: here the bot in the window taps start, and once the
// round has begun the window is closed the way a terminal's Ctrl-C or a desktop's kill does.
// The recording, played headless, begins the round too.
TEST(RecordReplayTest, TheWindowSavesItsRecordingWhenClosedAndItReplaysHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir out, user;
    const auto recording = out.path() / "window.json", trace = out.path() / "trace.jsonl";
    const pid_t pid = testing_support::startStackfort(
        {"play", "--level", "0", "--bot", "--user-dir", user.path().string(), "--record",
         recording.string(), "--trace", trace.string()});
    ASSERT_GT(pid, 0);
    const auto started = [](const std::filesystem::path& file) {
        return slurp(file).find("\"event\":\"game_started\"") != std::string::npos;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!started(trace) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started(trace)) << "the bot never started the round in the window";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const auto replayTrace = out.path() / "replay.jsonl";
    const auto replayed =
        runStackfort({"sim", "--level", "0", "--seconds", "60", "--input", recording.string(),
                      "--stop-on", "game_started", "--trace", replayTrace.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(json::parse(replayed.out)["result"], "stopped");
    EXPECT_TRUE(started(replayTrace));
}

// A recording that cannot be written fails the run and names the file; the run itself still
// reports what it did.
TEST(RecordReplayTest, ARecordingThatCannotBeWrittenFailsTheRunNamingTheFile) {
    TempDir out;
    const std::string file = (out.path() / "no-such-folder" / "recording.json").string();
    const auto r =
        runStackfort({"sim", "--level", "0", "--bot", "--frames", "60", "--record", file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_EQ(json::parse(r.out)["result"], "running");
}

}  // namespace
