// The stress content of a late siege (stress_content.h), built from the game's own components in a
// generated scene: 1,200 frames at 60 fps after 120 frames of warm-up.
//
// The same content is then run by bare Bullet calls and plain arrays in the same process: the
// floor no engine can go under. The benchmark prints the median, 95th percentile and worst frame
// of both and the ratio of the medians; the target is a ratio of at most 1.25.
//
// The second benchmark plays the same content under an input script as `sim --input` does: 25
// events a frame (field writes on castle pieces and castle volumes found by indexed path among
// the scene's 1,100 roots, and held keys), held to the same floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/scripted_input.h"
#include "frame_timing.h"
#include "stress_content.h"

namespace {

using namespace stress;
using frame_timing::Figures;

constexpr int kWarmUpFrames = 120;
constexpr int kFrames = 1200;
constexpr double kTarget = 1.25;

template <class Frame>
Figures timeFrames(Frame&& frame) {
    return frame_timing::timeFrames(kWarmUpFrames, kFrames, frame);
}

// An input script of `perFrame` events for every frame of the run. The writes leave every value
// as it was, so the scripted run does the same simulation work as the plain one.
nlohmann::json stressScript(int perFrame) {
    static const char* kKeys[] = {"Space", "Left", "Right", "Up", "Down"};
    nlohmann::json events = nlohmann::json::array();
    int n = 0;
    for (int frame = 1; frame <= kWarmUpFrames + kFrames; ++frame) {
        const double at = frame * static_cast<double>(kFrameTime);
        for (int k = 0; k < perFrame; ++k, ++n) {
            nlohmann::json e{{"at", at}};
            if (k % 5 == 4) {
                e["key"] = kKeys[n % 5];
                e["until"] = at + 0.25;
            } else if (k % 5 == 3) {
                e["set"] = {{"ref", "/Castle[" + std::to_string(n % kAreas) + "]"},
                            {"component", "Health"},
                            {"field", "useHPBar"},
                            {"value", false}};
            } else {
                e["set"] = {{"ref", "/Piece[" + std::to_string(n % (kStacks * kStackHeight)) + "]"},
                            {"component", "CastlePiece"},
                            {"field", "autoDestroy"},
                            {"value", false}};
            }
            events.push_back(std::move(e));
        }
    }
    return {{"events", std::move(events)}};
}

void BM_StressFrame(benchmark::State& state) {
    Figures game, floor;
    for (auto _ : state) {
        {
            GameSiege siege;
            game = timeFrames([&] { siege.frame(); });
            if (game.allocsPerFrame > 0) bench_alloc::printWorstFrame("stress frame");
        }
        BareSiege bare;
        floor = timeFrames([&] { bare.frame(); });
        benchmark::DoNotOptimize(bare.overlaps);
    }
    const double ratio = game.median / floor.median;
    state.counters["median_ms"] = game.median;
    state.counters["p95_ms"] = game.p95;
    state.counters["max_ms"] = game.max;
    state.counters["floor_median_ms"] = floor.median;
    state.counters["floor_p95_ms"] = floor.p95;
    state.counters["floor_max_ms"] = floor.max;
    state.counters["ratio"] = ratio;
    state.counters["allocs_per_frame"] = game.allocsPerFrame;
    std::printf(
        "stress frame: median %.3f ms, p95 %.3f ms, max %.3f ms; floor (bare Bullet and arrays): "
        "median %.3f ms, p95 %.3f ms, max %.3f ms; ratio %.2fx (target <= %.2fx)\n",
        game.median, game.p95, game.max, floor.median, floor.p95, floor.max, ratio, kTarget);
}
BENCHMARK(BM_StressFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StressFrameThroughScript(benchmark::State& state) {
    constexpr int kEventsPerFrame = 25;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "stackfort_stress_script.json";
    std::ofstream(file) << stressScript(kEventsPerFrame).dump();
    Figures game, floor;
    int failures = 0;
    for (auto _ : state) {
        {
            GameSiege siege;
            app::ScriptedInput input;
            std::vector<std::string> errors;
            if (!input.load(file.string(), false, errors)) {
                std::filesystem::remove(file);
                return state.SkipWithError(errors.empty() ? "script" : errors.front().c_str());
            }
            input.attach(siege.world);
            game = timeFrames([&] { siege.frame(); });
            failures = input.scriptFailures();
        }
        BareSiege bare;
        floor = timeFrames([&] { bare.frame(); });
        benchmark::DoNotOptimize(bare.overlaps);
    }
    std::filesystem::remove(file);
    if (failures > 0) return state.SkipWithError("script events failed");
    const double ratio = game.median / floor.median;
    state.counters["median_ms"] = game.median;
    state.counters["floor_median_ms"] = floor.median;
    state.counters["ratio"] = ratio;
    std::printf(
        "stress frame through an input script (%d events a frame): median %.3f ms, p95 %.3f ms, "
        "max %.3f ms; floor median %.3f ms; ratio %.2fx (target <= %.2fx)\n",
        kEventsPerFrame, game.median, game.p95, game.max, floor.median, ratio, kTarget);
}
BENCHMARK(BM_StressFrameThroughScript)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
