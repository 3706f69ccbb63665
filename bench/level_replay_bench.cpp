// Each level of the build list won by the bot with its input recorded, then played again from the
// recording alone, headless: the replay's wall time against that of the bot playing unrecorded,
// the recording's size, and whether the replay ended in the very world the recorded run did.
// Both runs play the same game, frame for frame, and the script player's own share of a frame is
// tiny, so "as fast as the bot" is a ratio within the noise of a shared machine. Targets:
// ratio <= 1.1 and the same end. Reported, not asserted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "app/input_recorder.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "engine/io/dump.h"
#include "per_level.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kGiveUpSeconds = 400.f;

struct Run {
    double wallSeconds = 0;
    long frames = 0;
    std::string endState;
};

// The world as dumped, but for the object ids: they count on across the worlds of a process.
std::string endState(engine::World& world) {
    nlohmann::json dump = engine::dumpWorld(world);
    for (nlohmann::json& object : dump["objects"]) object.erase("id");
    return dump.dump();
}

// Plays the level with `input` until it is won (or `frames` frames, when given), with user data
// of its own: the first run's win must not unlock a level for the second.
Run play(int level, app::ScriptedInput& input, long frames,
         const std::function<void(engine::World&)>& before = nullptr) {
    const app::HeadlessUserDir userDir(std::nullopt);
    app::SessionOptions options;
    options.level = level;
    std::vector<std::string> errors;
    auto session = app::GameSession::start(options, errors);
    if (!session) return {};
    engine::World& world = session->world();
    if (before) before(world);
    input.attach(world);
    Run run;
    const auto begin = std::chrono::steady_clock::now();
    for (; frames > 0 ? run.frames < frames
                      : !app::hasWon(world) && world.clock().time < kGiveUpSeconds;
         ++run.frames)
        world.frame(kDt);
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.endState = endState(world);
    world.onInputStage = nullptr;
    return run;
}

void LevelReplayedFromItsRecording(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("stackfort-replay-bench-" + std::to_string(getpid()) + "-" +
                                        std::to_string(level) + ".json");
    double botWall = 0, replayWall = 0, sameEnd = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        app::ScriptedInput unrecorded;
        unrecorded.load(std::nullopt, true, errors);
        botWall += play(level, unrecorded, 0).wallSeconds;

        std::unique_ptr<app::InputRecorder> recorder;
        app::ScriptedInput bot;
        bot.load(std::nullopt, true, errors);
        const Run played = play(level, bot, 0, [&](engine::World& world) {
            recorder = std::make_unique<app::InputRecorder>(world, file.string());
            bot.recordInto(recorder.get());
        });
        if (!recorder || !recorder->save()) return state.SkipWithError("no recording");
        bytes = static_cast<double>(std::filesystem::file_size(file));

        app::ScriptedInput script;
        if (!script.load(file.string(), false, errors)) {
            std::filesystem::remove(file);
            return state.SkipWithError(errors.empty() ? "script" : errors.front().c_str());
        }
        const Run replayed = play(level, script, played.frames);
        replayWall += replayed.wallSeconds;
        sameEnd += replayed.endState == played.endState ? 1 : 0;
    }
    std::filesystem::remove(file);
    const auto n = static_cast<double>(state.iterations());
    state.counters["bot_ms"] = 1000 * botWall / n;
    state.counters["replay_ms"] = 1000 * replayWall / n;
    state.counters["ratio"] = replayWall / botWall;
    state.counters["recording_kb"] = bytes / 1024;
    state.counters["same_end"] = sameEnd / n;
    state.SetLabel("targets: ratio <= 1.1, same_end 1");
}

const bool registered =
    bench_levels::registerPerLevel("LevelReplayedFromItsRecording", LevelReplayedFromItsRecording);

}  // namespace
