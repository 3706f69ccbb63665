#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/dump_file.h"
#include "app/game_session.h"
#include "app/input_recorder.h"
#include "app/recorded_run.h"
#include "app/scripted_input.h"
#include "engine/io/dump.h"
#include "engine/platform/user_data.h"
#include "engine/render/camera.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::levelCount;
using testing_support::runStackfort;
using testing_support::scenarioDir;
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

// The frame loop of a window steps by whatever time each frame took: here the bot plays level 0
// in such a loop, from saved progress that changes what the level shows (a level select
// reaching further, sound off), with frames of uneven length, one of no time and one cut short
// as a stalled window's, and the screen is resized as a maximised window's is (early, while
// the guide's edge marker, placed by the screen's shape, is showing). The recording alone,
// given to sim with no other option, plays it again to the same bytes.
TEST(RecordReplayTest, ARunOfUnevenFramesReplaysFromItsRecordingAlone) {
    TempDir out, user;
    const auto recording = out.path() / "recording.json";
    const auto loopDump = out.path() / "loop.json", replayDump = out.path() / "replay.json";
    user.write("progress.json", json{{"level", 2}, {"reached", 3}, {"sound", false}});
    engine::UserData::setDirectory(user.path());
    const auto saved = app::RecordedRun::savedProgress();
    ASSERT_TRUE(saved);

    app::SessionOptions options;
    options.level = 0;
    std::vector<std::string> errors;
    auto session = app::GameSession::start(options, errors);
    ASSERT_TRUE(session) << errors.front();
    engine::World& world = session->world();
    app::ScriptedInput input;
    ASSERT_TRUE(input.load(std::nullopt, true, errors));
    std::ostringstream botLines;
    input.enableBot(&botLines);
    app::InputRecorder recorder(world, recording.string());
    recorder.startFrom(app::RecordedRun::startOf(options, world, saved));
    input.recordInto(&recorder);
    input.attach(world);
    const glm::vec2 screen = engine::Camera::screenSize();
    const auto playerInput = world.onInputStage;
    world.onInputStage = [&] {
        // A window learns of a new size as it reads the frame's events.
        if (world.clock().frameCount == 100) engine::Camera::setScreenSize({800.f, 700.f});
        playerInput();
    };
    int frames = 0;
    for (; frames < 2400; ++frames) {
        float dt = 0.006f + 0.0037f * static_cast<float>(frames % 7);
        if (frames == 700) dt = 0.f;
        if (frames == 900) dt = 0.1f;
        world.frame(dt);
    }
    app::DumpFile dump(loopDump);
    std::string why;
    ASSERT_TRUE(dump.add(engine::dumpWorld(world), why) && dump.finish(why)) << why;
    ASSERT_TRUE(recorder.save());
    world.onInputStage = nullptr;
    engine::Camera::setScreenSize(screen);

    const auto replayed =
        runStackfort({"sim", "--input", recording.string(), "--dump", replayDump.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(json::parse(replayed.out)["frames"], frames);
    EXPECT_TRUE(slurp(loopDump) == slurp(replayDump)) << "the replay ended elsewhere";
}

// What a recording holds beside its events is checked as every other file: each bad value is
// refused before the run, naming where it is and what is allowed.
TEST(RecordReplayTest, BadRecordedValuesAreRefusedByName) {
    struct Case {
        const char* name;
        json script;  // merged over a good recording
        std::string message;
    };
    const std::vector<Case> cases = {
        {"frames not a list", {{"frames", 0.016}}, "/frames: expected a list of frame times"},
        {"negative frame time",
         {{"frames", {0.016, -0.01}}},
         "/frames/1: expected a frame time in "
         "seconds from 0 to 1"},
        {"frame time past a second", {{"frames", {{2.0, 10}}}}, "/frames/0/0: expected a frame"},
        {"frame time as text", {{"frames", {"0.016"}}}, "/frames/0: expected a frame time"},
        {"count of none", {{"frames", {{0.016, 0}}}}, "/frames/0/1: expected a count of frames"},
        {"count not whole", {{"frames", {{0.016, 2.5}}}}, "/frames/0/1: expected a count"},
        {"counts past the limit",
         {{"frames", {{0.016, 900000000000LL}, {0.02, 900000000000LL}}}},
         "/frames/1/1: the frames come to more than 1000000000000"},
        {"run not an object", {{"run", {1}}}, "/run: expected an object"},
        {"misspelt run key",
         {{"run", {{"seeds", 3}}}},
         "/run/seeds: unknown key \"seeds\" (did "
         "you mean seed?)"},
        {"level and scene",
         {{"run", {{"level", 0}, {"scene", "x.json"}}}},
         "/run: give at most "
         "one of"},
        {"negative level", {{"run", {{"level", -1}}}}, "/run/level: expected a build index"},
        {"level not whole", {{"run", {{"level", 1.5}}}}, "/run/level: expected a build index"},
        {"empty scene", {{"run", {{"scene", ""}}}}, "/run/scene: expected the path of a scene"},
        {"seed past a long",
         {{"run", {{"seed", 18446744073709551615ULL}}}},
         "/run/seed: "
         "expected a whole"},
        {"time scale too fast",
         {{"run", {{"timeScale", 101}}}},
         "/run/timeScale: expected a time "
         "scale from 0 to 100"},
        {"physics step of no time",
         {{"run", {{"fixedDt", 0}}}},
         "/run/fixedDt: expected a physics "
         "step in seconds from 0.0001 to 1"},
        {"screen of one number",
         {{"run", {{"screen", {540}}}}},
         "/run/screen: expected [width, "
         "height] in pixels"},
        {"screen too small", {{"run", {{"screen", {32, 960}}}}}, "/run/screen: expected"},
        {"user data not an object", {{"userData", "progress"}}, "/userData: expected an object"},
        {"misspelt user data key",
         {{"userData", {{"progres", json::object()}}}},
         "/userData/progres: "
         "unknown key"},
        {"progress not an object",
         {{"userData", {{"progress", 3}}}},
         "/userData/progress: "
         "expected an object"},
        {"progress with a bad level",
         {{"userData", {{"progress", {{"level", "two"}}}}}},
         "/userData/progress: \"level\" is not a level number"},
        {"level not in the build list",
         {{"run", {{"level", 99}}}},
         "/run/level: the recording's "
         "start cannot be played"},
        {"scene not there",
         {{"run", {{"scene", "no/such/scene.json"}}}},
         "/run/scene: the "
         "recording's start"},
        {"resizes not a list", {{"resizes", {{"frame", 3}}}}, "/resizes: expected a list"},
        {"resize at frame 0",
         {{"resizes", {{{"frame", 0}, {"screen", {800, 700}}}}}},
         "/resizes/0/frame: expected a frame number after 0"},
        {"resizes out of order",
         {{"resizes",
           {{{"frame", 9}, {"screen", {800, 700}}}, {{"frame", 9}, {"screen", {540, 960}}}}}},
         "/resizes/1/frame: expected a frame number after 9, the one before"},
        {"resize to no size",
         {{"resizes", {{{"frame", 9}}}}},
         "/resizes/0/screen: expected "
         "[width, height]"},
        {"misspelt top-level key",
         {{"frame", json::array()}},
         "/frame: unknown key \"frame\" (did "
         "you mean frames?)"},
    };
    TempDir dir;
    const std::string file = (dir.path() / "recording.json").string();
    for (const Case& c : cases) {
        json script = {{"run", {{"level", 0}}}, {"events", json::array()}};
        script.update(c.script);
        dir.write("recording.json", script);
        const auto r = runStackfort({"sim", "--input", file});
        EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(file + ": " + c.message), std::string::npos) << c.name << "\n"
                                                                          << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
}

// A hand-written script, with none of a recording's keys, plays as it always did: the level and
// the frames come from the command line and its defaults, and without a level it is refused.
TEST(RecordReplayTest, AScriptWithoutARecordedRunPlaysAsBefore) {
    TempDir dir;
    const std::string script = (scenarioDir() / "level1_round_input.json").string();
    const auto noLevel = runStackfort({"sim", "--input", script});
    EXPECT_EQ(noLevel.exitCode, 2);
    EXPECT_NE(noLevel.err.find("give --level N, --scene FILE or --continue: " + script +
                               " names no level to play"),
              std::string::npos)
        << noLevel.err;

    const auto run = [&](std::vector<std::string> extra, const std::string& dump) {
        std::vector<std::string> args = {
            "sim", "--level", "0", "--input", script, "--dump", (dir.path() / dump).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return std::pair{json::parse(r.out)["frames"], slurp(dir.path() / dump)};
    };
    const auto plain = run({}, "plain.json");
    const auto told = run({"--seconds", "10", "--dt", "0.016666666666666666", "--fixed-dt", "0.02",
                           "--seed", "1", "--time-scale", "1"},
                          "told.json");
    EXPECT_EQ(plain.first, 601);
    EXPECT_TRUE(plain.second == told.second) << "an old script picked up something else";
}

// The command line wins over the recording, and says so whenever it makes the replay differ:
// another level is never played quietly.
TEST(RecordReplayTest, TheCommandLineWinsOverTheRecordingAndSaysSo) {
    TempDir dir, user;
    const std::string recording = (dir.path() / "recording.json").string();
    const auto recorded =
        runStackfort({"sim", "--level", "0", "--bot", "--seconds", "3", "--record", recording});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    user.write("progress.json", json{{"level", 1}, {"reached", 1}, {"sound", true}});
    struct Case {
        std::vector<std::string> args;
        std::string note;  // empty: none
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--level", "0", "--seed", "1", "--fixed-dt", "0.02"}, ""},
        {{"--level", "1"}, recording + " was recorded on level 0; this run plays level 1"},
        {{"--seed", "5"}, recording + " was recorded with --seed 1; --seed 5 holds"},
        {{"--time-scale", "2"},
         recording + " was recorded with --time-scale 1; --time-scale 2 "
                     "holds"},
        {{"--fixed-dt", "0.01"},
         recording + " was recorded with --fixed-dt 0.02; --fixed-dt 0.01 holds"},
        {{"--dt", "0.02"},
         "--dt 0.02 steps every frame instead of the frame times " + recording + " holds"},
        {{"--user-dir", user.path().string()},
         "--user-dir " + user.path().string() +
             ": the run starts from the progress saved there, "
             "not the one in " +
             recording},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sim", "--input", recording};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runStackfort(args);
        const std::string what = c.args.empty() ? "no options" : c.args.front();
        EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        if (c.note.empty())
            EXPECT_EQ(r.err, "") << what;
        else
            EXPECT_NE(r.err.find("stackfort sim: " + c.note), std::string::npos) << what << "\n"
                                                                                 << r.err;
    }
}

// Headless play records the whole course, every level and the taps between them, and says how
// to play it again; that command ends on the last level won, as the play did.
TEST(RecordReplayTest, HeadlessPlayRecordsTheCourseAndNamesTheCommandThatReplaysIt) {
    TempDir out, user;
    const auto recording = out.path() / "course.json";
    const ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    const auto playDump = out.path() / "play_dump.json";
    const auto played = runStackfort({"play", "--level", "0", "--user-dir", user.path().string(),
                                      "--record", recording.string(), "--dump", playDump.string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::smatch m;
    const std::regex replay(
        "Recorded the play into (.+): stackfort sim --input (.+) plays it again\\.");
    ASSERT_TRUE(std::regex_search(played.out, m, replay)) << played.out;
    EXPECT_EQ(m[1], recording.string());
    EXPECT_EQ(m[2], recording.string());

    const auto dump = out.path() / "dump.json";
    const auto replayed =
        runStackfort({"sim", "--input", recording.string(), "--dump", dump.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(json::parse(replayed.out)["result"], "won");
    const json last = json::parse(slurp(dump)).back();
    EXPECT_EQ(last["scene"]["buildIndex"], levelCount() - 1);
    EXPECT_TRUE(slurp(playDump) == slurp(dump)) << "the replay ended elsewhere than the play";
}

// The window records what its player did: here the bot in the window taps start and plays a
// while, and the window is closed the way a terminal's Ctrl-C or a desktop's kill does. Its
// frames take what time they happen to, and its size (not the headless one) moves labels clear
// of the HUD; the recording alone, played headless, steps by the same times at the same size and
// ends where the window did, to the byte.
TEST(RecordReplayTest, TheWindowSavesItsRecordingWhenClosedAndItReplaysToTheSameBytes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir out, user;
    const auto recording = out.path() / "window.json", trace = out.path() / "trace.jsonl";
    const auto windowDump = out.path() / "window_dump.json";
    const pid_t pid = testing_support::startStackfort(
        {"play", "--level", "0", "--bot", "--size", "800x700", "--user-dir", user.path().string(),
         "--record", recording.string(), "--trace", trace.string(), "--dump", windowDump.string()});
    ASSERT_GT(pid, 0);
    const auto startedLine = [](const std::filesystem::path& file) {
        std::istringstream lines(slurp(file));
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"event\":\"game_started\"") != std::string::npos) return line;
        return std::string();
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (startedLine(trace).empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A few seconds of play: the player walks, gathers and carries.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_FALSE(startedLine(trace).empty()) << "the bot never started the round in the window";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const auto replayTrace = out.path() / "replay.jsonl", replayDump = out.path() / "replay.json";
    const auto replayed = runStackfort({"sim", "--input", recording.string(), "--trace",
                                        replayTrace.string(), "--dump", replayDump.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    // The round began on the same frame at the same real time, and all ended alike.
    EXPECT_EQ(startedLine(replayTrace), startedLine(trace));
    const std::string windowState = slurp(windowDump);
    ASSERT_FALSE(windowState.empty());
    EXPECT_TRUE(windowState == slurp(replayDump)) << "the replay ended elsewhere than the window";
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
