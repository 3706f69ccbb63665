// Each level of the build list played from the start panel to the win by the autoplay bot,
// headless: how many game seconds run per wall-clock second, and how many heap allocations a
// frame makes once the level is warm (every allocation of this program goes through the counting
// operator new of alloc_counter.h). Targets: at least 2,000 game seconds per wall second, and no
// allocation per frame after warm-up. The win frame is counted on its own: it saves progress and
// sends the level's analytics event, and the level ends with it. Reported, not asserted; the worst
// warm frame's allocations are named on stderr.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "bot/autoplay_bot.h"
#include "game/core/game_manager.h"
#include "per_level.h"

namespace {

constexpr float kDt = 1.f / 60.f;
// Start-up, the first production cycles and the first shots fill the pools; after this much game
// time a frame should not touch the heap.
constexpr float kWarmUpSeconds = 20.f;
constexpr float kGiveUpSeconds = 400.f;

// Asked every frame: the game manager is found once and kept while it lives.
bool won(engine::World& world, engine::Ref<game::GameManager>& manager) {
    if (!manager) manager.reset(world.scene().findObjectOfType<game::GameManager>());
    const game::GameManager* gm = manager.get();
    return gm && gm->currentState() &&
           *gm->currentState() == game::StateValue::of(game::GameStates::GameWin);
}

void LevelPlayedByTheBot(benchmark::State& state) {
    // Progress and analytics go to a folder of the run's own, removed when it ends.
    const app::HeadlessUserDir userDir(std::nullopt);
    app::SessionOptions options;
    options.level = static_cast<int>(state.range(0));
    double gameSeconds = 0, wallSeconds = 0, warmFrames = 0, warmAllocs = 0, wins = 0;
    std::size_t worstFrame = 0, winFrame = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto session = app::GameSession::start(options, errors);
        if (!session) return state.SkipWithError("the level does not load");
        engine::World& world = session->world();
        bot::AutoplayBot bot;
        engine::Ref<game::GameManager> manager;
        world.onInputStage = [&bot] { bot.step(); };
        const auto begin = std::chrono::steady_clock::now();
        bench_alloc::resetWorst();
        while (!won(world, manager) && world.clock().time < kGiveUpSeconds) {
            bench_alloc::explain = world.clock().time >= kWarmUpSeconds;
            bench_alloc::beginFrame();
            const std::size_t before = bench_alloc::count.load(std::memory_order_relaxed);
            world.frame(kDt);
            const std::size_t allocs = bench_alloc::count.load(std::memory_order_relaxed) - before;
            if (world.clock().time < kWarmUpSeconds) continue;
            if (won(world, manager)) {
                winFrame = std::max(winFrame, allocs);
                continue;
            }
            bench_alloc::endFrame(static_cast<std::size_t>(world.clock().frameCount));
            warmFrames += 1;
            warmAllocs += static_cast<double>(allocs);
            worstFrame = std::max(worstFrame, allocs);
        }
        bench_alloc::explain = false;
        if (worstFrame > 0)
            bench_alloc::printWorstFrame(
                ("level " + std::to_string(options.level.value_or(0)) + " played by the bot")
                    .c_str());
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        gameSeconds += world.clock().time;
        wins += won(world, manager) ? 1 : 0;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_to_win"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = wins / static_cast<double>(state.iterations());
    state.counters["allocs_per_warm_frame"] = warmFrames > 0 ? warmAllocs / warmFrames : 0;
    state.counters["worst_frame_allocs"] = static_cast<double>(worstFrame);
    state.counters["win_frame_allocs"] = static_cast<double>(winFrame);
    state.SetLabel("targets: game_s_per_wall_s >= 2000, allocs_per_warm_frame 0");
}

const bool registered = bench_levels::registerPerLevel("LevelPlayedByTheBot", LevelPlayedByTheBot);

}  // namespace
