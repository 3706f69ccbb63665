// Frame cost of a whole level on screen: simulation, scene collection, GL draw and screen UI,
// with the draw calls it takes.
#include <benchmark/benchmark.h>

#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "engine/platform/window.h"
#include "engine/render/game_view.h"
#include "engine/ui/screen_ui.h"

namespace {

void LevelOneFrame(benchmark::State& state) {
    if (!engine::hasDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
    // Progress and analytics go to a folder of the run's own, removed when it ends.
    const app::HeadlessUserDir userDir(std::nullopt);
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    auto view = engine::GameView::open(options, &error);
    if (!view) return state.SkipWithError(error.c_str());
    app::SessionOptions session;
    session.level = 0;
    std::vector<std::string> errors;
    auto game = app::GameSession::start(session, errors);
    if (!game) return state.SkipWithError("level 1 does not load");
    engine::World& world = game->world();
    engine::ScreenUi ui;
    auto frame = [&] {
        world.frame(1.f / 60.f);
        view->drawFrame(world.scene(), [&](engine::UiPainter& p) {
            ui.paint(world.scene(), p, view->window().size());
        });
    };
    for (int i = 0; i < 30; ++i) frame();
    double drawCalls = 0, cpuMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        drawCalls += view->stats().drawCalls;
        cpuMs += view->stats().cpuMs;
        ++frames;
    }
    state.counters["draw_calls"] = drawCalls / static_cast<double>(frames);
    state.counters["render_cpu_ms"] = cpuMs / static_cast<double>(frames);
}
BENCHMARK(LevelOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
