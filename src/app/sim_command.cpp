#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "app/dump_file.h"
#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "app/input_recorder.h"
#include "app/output_folder.h"
#include "app/recorded_run.h"
#include "app/replay_setup.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "app/sim_progress.h"
#include "app/trace.h"
#include "engine/audio/audio.h"
#include "engine/audio/wav_recorder.h"
#include "engine/io/dump.h"
#include "engine/io/name_suggestion.h"
#include "engine/platform/terminal.h"
#include "engine/platform/write_failures.h"

namespace app {

namespace {

int usage(const std::string& message) { return usageError("sim", message); }

// Reads "10,5,5" into the ordered set {5, 10}. An empty item, a negative or overflowing number, or
// trailing text as in "5x" fails the whole list; what was inserted before it stays in `out`.
bool parseFrameList(const std::string& text, std::set<long long>& out) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 0 || errno == ERANGE) return false;
        out.insert(v);
    }
    return true;
}

// `level` and `frames` are used only when their options are given; the other defaults make a run
// of 10 seconds at 60 frames a second.
struct SimOptions {
    long long level = 0, frames = 0, seed = 1;
    double seconds = 10, dt = 1.0 / 60.0, fixedDt = 0.02, timeScale = 1;
};

// Every number is checked before the run: a NaN frame time or a frame count past what a counter
// holds would run nonsense (or for ever) rather than fail.
bool readSimOptions(const CommandLine& cl, SimOptions& o, std::string& error) {
    // The level is later narrowed to int, so its range ends where int does.
    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    constexpr long long kMaxFrames = 1'000'000'000'000;
    return cl.integer("level", o.level, 0, kMaxInt, error) &&
           cl.integer("frames", o.frames, 0, kMaxFrames, error) &&
           cl.integer("seed", o.seed, 0, std::numeric_limits<long long>::max(), error) &&
           cl.number("seconds", o.seconds, 0, 1e7, error) &&
           cl.number("dt", o.dt, 0.0001, 1, error) &&
           cl.number("fixed-dt", o.fixedDt, 0.0001, 1, error) &&
           cl.number("time-scale", o.timeScale, 0, 100, error);
}

}  // namespace

int runSim(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("sim"), error)) return usage(error);
    if (cl.has("level") && cl.has("scene")) return usage("give at most one of --level and --scene");
    if (cl.has("seconds") && cl.has("frames"))
        return usage("give at most one of --seconds and --frames");

    SimOptions o;
    if (!readSimOptions(cl, o, error)) return usage(error);
    const auto stopOn = cl.get("stop-on");
    if (stopOn && std::find(Trace::eventTypes().begin(), Trace::eventTypes().end(), *stopOn) ==
                      Trace::eventTypes().end())
        return usage("--stop-on: no trace event is called \"" + *stopOn + "\"" +
                     engine::didYouMean(*stopOn, Trace::eventTypes()));

    ScriptedInput input;
    if (std::vector<std::string> errors; !input.load(cl.get("input"), cl.has("bot"), errors)) {
        for (auto& e : errors) std::cerr << e << '\n';
        return kExitUsage;
    }
    // A recording brings the run it was made in: what the command line leaves unsaid comes
    // from it.
    const ReplaySetup replay("sim", cl, input.recordedRun());
    if (!replay.checkLevel(error)) return usage(error);
    replay.takeClocks(o.seed, o.timeScale, o.fixedDt);
    const FrameSteps* steps = replay.frameSteps();
    const float dt = static_cast<float>(o.dt);
    const long long frameLimit = replay.frameLimit(o.frames, o.seconds, o.dt);

    std::set<long long> dumpAt;
    if (auto d = cl.get("dump-at"); d && !parseFrameList(*d, dumpAt))
        return usage("--dump-at expects frame numbers");
    if (!dumpAt.empty() && *dumpAt.rbegin() >= frameLimit)
        return usage("--dump-at " + std::to_string(*dumpAt.rbegin()) +
                     " is past the last frame of the run (" + std::to_string(frameLimit - 1) + ")");

    for (const char* output : {"dump", "audio-out"})
        if (auto file = cl.get(output); file && !outputFolderExists(output, *file, error))
            return usage(error);

    const HeadlessUserDir headless(cl.get("user-dir"));
    if (!replay.prepare()) return kExitFailure;

    Trace trace;
    if (auto t = cl.get("trace"); t && !trace.open(*t, error)) return usage(error);

    SessionOptions options;
    if (auto d = cl.get("data")) options.dataDir = *d;
    if (cl.has("level")) options.level = static_cast<int>(o.level);
    if (auto s = cl.get("scene")) options.scene = *s;
    replay.chooseStart(options);
    // What the recording of this run starts from, read before the game can save anything.
    const auto savedAtStart =
        cl.has("record") ? RecordedRun::savedProgress() : std::optional<game::Progress>();
    options.continueSaved = cl.has("continue");
    options.fixedDt = static_cast<float>(o.fixedDt);
    options.seed = static_cast<std::uint64_t>(o.seed);
    auto session = GameSession::startOrReport(options);
    if (!session) {
        replay.explainFailedStart();
        return kExitUsage;
    }
    engine::World& world = session->world();
    world.clock().timeScale = static_cast<float>(o.timeScale);
    replay.checkStart(*session, options);
    trace.followScenes(world);
    // Only what happens while running can stop the run, not the first scene's load.
    if (stopOn) trace.setStopOn(*stopOn);

    input.attach(world);
    if (replay.followsScreen()) input.followRecordedScreen();
    std::optional<InputRecorder> recorder;
    if (auto r = cl.get("record")) {
        input.recordInto(&recorder.emplace(world, *r));
        recorder->startFrom(RecordedRun::startOf(options, world, savedAtStart));
    }
    engine::Audio& audio = engine::Audio::of(world);
    audio.played.subscribe(&trace, [&trace](const std::string& name) {
        trace.record({{"type", "sound"}, {"name", name}});
    });
    // Only a recording is mixed: a headless run never opens the sound device.
    std::shared_ptr<engine::WavRecorder> recording;
    if (cl.has("audio-out")) audio.setOutput(recording = std::make_shared<engine::WavRecorder>());

    // Each dump goes to the file as it is taken; a file that cannot be written is said once.
    std::optional<DumpFile> dumps;
    if (auto d = cl.get("dump")) dumps.emplace(*d);
    auto takeDump = [&dumps, &world] {
        if (std::string why; dumps && !dumps->add(engine::dumpWorld(world), why)) {
            engine::WriteFailures::report(dumps->path().string(), why);
            dumps.reset();
        }
    };
    bool won = false, stopped = false, levelStopped = false;
    const auto wallStart = std::chrono::steady_clock::now();
    // Someone watching a terminal wants to see a long run move; a pipe or a log file only when
    // asked for.
    std::optional<SimProgress> progress;
    if (cl.has("progress") || engine::stderrIsTerminal())
        progress.emplace(std::cerr, frameLimit, wallStart);
    try {
        for (long long f = 0; f < frameLimit; ++f) {
            world.frame(steps ? steps->at(f, dt) : dt);
            won = won || hasWon(world);
            if (progress) progress->update(f, world.clock().time, std::chrono::steady_clock::now());
            if (dumpAt.count(f)) takeDump();
            if (const auto& why = world.levelStop()) {
                std::cerr << "stackfort sim: frame " << f << ": the level cannot go on: " << *why
                          << '\n';
                levelStopped = stopped = true;
                break;
            }
            if (trace.stopRequested()) {
                stopped = true;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "stackfort sim: " << e.what() << '\n';
        // The recording of a run that broke off shows how it came to break.
        if (recorder) recorder->save();
        return kExitFailure;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (dumpAt.empty()) takeDump();
    if (std::string why; dumps && !dumps->finish(why))
        engine::WriteFailures::report(dumps->path().string(), why);
    if (recorder) recorder->save();
    if (recording) {
        audio.mixUntilNow();
        const std::string file = *cl.get("audio-out");
        if (std::string why; !recording->save(file, why)) engine::WriteFailures::report(file, why);
    }
    const nlohmann::json summary = runSummary(world, won, stopped, wall);
    std::cout << summary.dump() << std::endl;
    // A level the bot cannot win must fail a CI run rather than end "running"; a short run that
    // is still moving on has simply not finished. A long run fails too when the level it ends on
    // holds the bot up, whatever it won before.
    const bool heldUp = !stopped && input.botHeldUp();
    if (heldUp) std::cerr << "stackfort sim: not won: " << input.botHoldUpReport() << '\n';
    const bool failed =
        input.scriptFailures() > 0 || session->sceneLoadFailed() || levelStopped || heldUp;
    return failed ? kExitFailure : kExitOk;
}

}  // namespace app
