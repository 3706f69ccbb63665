#include "app/headless_play.h"

#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

#include "app/game_session.h"
#include "app/play_progress.h"
#include "app/run_summary.h"
#include "app/scene_reload.h"
#include "app/scene_watcher.h"
#include "app/scripted_input.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A look at the files twice a second is quick enough for an editor's save.
constexpr auto kWatchEvery = std::chrono::milliseconds(500);
constexpr float kDt = 1.f / 60.f;
// Game seconds from a win to the next level's load before the course is given up.
constexpr float kNextLevelWait = 30.f;

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

}  // namespace

HeadlessPlay::HeadlessPlay(GameSession& session, double seconds, std::ostream& out,
                           std::ostream& err)
    : session_(session), seconds_(seconds), out_(out), err_(err) {}

HeadlessPlay::~HeadlessPlay() { session_.world().onInputStage = nullptr; }

void HeadlessPlay::run(SceneWatcher* watcher) {
    // Ctrl-C ends the run through its own exit, so its temporary folder goes with it.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    if (watcher) {
        // Lines must reach a terminal or a pipe as they happen, not when the run ends.
        out_ << std::unitbuf;
        err_ << std::unitbuf;
    }
    if (!watcher) {
        playCourse();
        return;
    }
    for (;;) {
        const RoundEnd end = playRound(watcher);
        if (end == RoundEnd::Reloaded) continue;
        if (!watcher || end == RoundEnd::Interrupted) return;
        out_ << "Watching " << session_.sceneFilePath().string()
             << " and the data files for changes (Ctrl-C stops).\n";
        if (!waitForReload(*watcher)) return;
    }
}

void HeadlessPlay::playCourse() {
    engine::World& world = session_.world();
    // A scene from outside the build list has no next level to go on to.
    const int levels =
        world.scene().buildIndex() < 0 ? 1 : static_cast<int>(session_.buildList().scenes().size());
    for (int played = 0; played < levels; ++played) {
        if (playRound(nullptr) != RoundEnd::WonOrTimeUp || !hasWon(world)) return;
        if (played + 1 < levels && !waitForNextLevel()) return;
    }
}

bool HeadlessPlay::waitForNextLevel() {
    engine::World& world = session_.world();
    bool loaded = false;
    world.sceneLoaded.subscribe(this, [&loaded](engine::Scene&) { loaded = true; });
    // The bot taps next level once the win panel has shown a moment.
    const long frames = static_cast<long>(kNextLevelWait / kDt);
    for (long f = 0; f < frames && !loaded && !interrupted; ++f) world.frame(kDt);
    world.sceneLoaded.unsubscribe(this);
    return loaded;
}

HeadlessPlay::RoundEnd HeadlessPlay::playRound(SceneWatcher* watcher) {
    engine::World& world = session_.world();
    input_ = std::make_unique<ScriptedInput>();
    input_->enableBot();
    input_->recordInto(recorder_);
    input_->attach(world);
    const engine::Clock& clock = world.clock();
    const float startedAt = clock.time;
    const long startFrame = clock.frameCount;
    const float startedAtReal = clock.realtimeSinceStartup;
    // Watching, each version is played as a run of its own: its lines carry its number and
    // count from its start.
    const std::string version = std::to_string(session_.version());
    PlayProgress progress(out_, 10.f, startedAt, watcher ? startedAt : 0.f,
                          watcher ? "version " + version + "  " : "");
    // Rounded: 12 s of 1/60 s frames is 720 frames, not the 719 a float division truncates to.
    const long frames = static_cast<long>(seconds_ / kDt + 0.5);
    const auto wallStart = Clock::now();
    auto nextLook = wallStart + kWatchEvery;
    bool won = false;
    for (long f = 0; f <= frames && !won && !interrupted && !world.levelStop(); ++f) {
        if (watcher && Clock::now() >= nextLook) {
            nextLook = Clock::now() + kWatchEvery;
            if (reloadIfChanged(*watcher)) return RoundEnd::Reloaded;
        }
        world.frame(kDt);
        won = hasWon(world);
        progress.update(world);
    }
    if (won) out_ << progress.describe(world) << '\n';
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    nlohmann::json summary = runSummary(world, won, false, wall);
    summary["level"] = world.scene().buildIndex();
    summary["levelTime"] = clock.time - startedAt;
    if (watcher) {
        summary["version"] = session_.version();
        summary["frames"] = clock.frameCount - startFrame;
        summary["gameTime"] = clock.time - startedAt;
        summary["realTime"] = clock.realtimeSinceStartup - startedAtReal;
    }
    out_ << summary.dump() << std::endl;
    if (const auto& why = world.levelStop()) {
        levelStopped_ = true;
        err_ << "stackfort play: the level cannot go on: " << *why << std::endl;
    } else if (!won && !interrupted && input_->botHeldUp()) {
        heldUp_ = true;
        err_ << "stackfort play: not won: " << input_->botHoldUpReport() << std::endl;
    }
    return interrupted ? RoundEnd::Interrupted : RoundEnd::WonOrTimeUp;
}

bool HeadlessPlay::waitForReload(SceneWatcher& watcher) {
    while (!interrupted) {
        std::this_thread::sleep_for(kWatchEvery);
        if (!interrupted && reloadIfChanged(watcher)) return true;
    }
    return false;
}

bool HeadlessPlay::reloadIfChanged(SceneWatcher& watcher) {
    std::vector<std::string> problems;
    return reloadWhenChanged(session_, watcher, out_, err_, recorder_, problems) == Reload::Loaded;
}

}  // namespace app
