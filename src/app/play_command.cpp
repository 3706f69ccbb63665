#include <chrono>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/dump_file.h"
#include "app/game_session.h"
#include "app/headless_play.h"
#include "app/headless_user_dir.h"
#include "app/input_recorder.h"
#include "app/output_folder.h"
#include "app/recorded_run.h"
#include "app/replay_setup.h"
#include "app/scene_reload.h"
#include "app/scene_watcher.h"
#include "app/scripted_input.h"
#include "app/trace.h"
#include "bot/autoplay_bot.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/editor/debug_overlay.h"
#include "engine/io/dump.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/user_data.h"
#include "engine/platform/window.h"
#include "engine/platform/write_failures.h"
#include "engine/render/game_view.h"
#include "engine/render/image_writer.h"
#include "engine/ui/screen_ui.h"

namespace app {

namespace {

// The level is parsed as a long long and then cast to int, and this limit keeps the cast exact.
constexpr long long kMaxLevel = std::numeric_limits<int>::max();
// Keeps the frame count in runScreenshot within a long: 1e7 s at 60 frames a second is 6e8, below
// even the 32-bit limit of 2147483647.
constexpr double kMaxSeconds = 1e7;

// The scene as the play ended, in sim's layout, so a replay of the play's recording can be
// checked against it; a file that cannot be written is said and fails the run.
void dumpAtEnd(engine::World& world, const std::optional<std::string>& file) {
    if (!file) return;
    DumpFile dump(*file);
    if (std::string why; !dump.add(engine::dumpWorld(world), why) || !dump.finish(why))
        engine::WriteFailures::report(*file, why);
}

// Without a display the game is played headless by the bot, from the saved level on; --watch
// then reloads the level on edits as the window does, and --trace records the run as in it.
int playHeadless(const SessionOptions& options, double seconds, const CommandLine& cl) {
    Trace trace;  // before the session: its load's log lines belong in the trace
    std::string error;
    if (auto t = cl.get("trace"); t && !trace.open(*t, error)) return usageError("play", error);
    // The log would interleave with the progress lines; the summary lines say what happened.
    engine::Log::setEchoToStderr(false);
    const auto saved = RecordedRun::savedProgress();
    auto session = GameSession::startOrReport(options);
    if (!session) return kExitUsage;
    trace.followScenes(session->world());
    std::cout << "No display: playing "
              << (options.scene ? *options.scene
                                : "level " + std::to_string(session->world().scene().buildIndex()))
              << " headless with the bot.\n";
    std::optional<SceneWatcher> watcher;
    if (cl.has("watch")) watcher.emplace(session->sceneFilePath(), options.dataDir);
    std::optional<InputRecorder> recorder;
    if (auto r = cl.get("record")) {
        recorder.emplace(session->world(), *r);
        recorder->startFrom(RecordedRun::startOf(options, session->world(), saved));
    }
    HeadlessPlay play(*session, seconds, std::cout, std::cerr);
    play.recordInto(recorder ? &*recorder : nullptr);
    play.run(watcher ? &*watcher : nullptr);
    dumpAtEnd(session->world(), cl.get("dump"));
    if (recorder && recorder->save())
        std::cout << "Recorded the play into " << recorder->file() << ": stackfort sim --input "
                  << recorder->file() << " plays it again.\n";
    // A level that failed to load mid-run has said why on stderr.
    return session->sceneLoadFailed() || play.heldUp() || play.levelStopped() ? kExitFailure
                                                                              : kExitOk;
}

// "1280x720" gives 1280 and 720. "1280x" fails because stoi throws on an empty string, as it does
// on a number too large for int. On false, w may already be partly changed, so callers must not go
// on with it.
bool parseSize(const std::string& text, engine::WindowOptions& w) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        w.width = std::stoi(text.substr(0, x));
        w.height = std::stoi(text.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return w.width >= 64 && w.height >= 64;
}

// Everything a windowed game needs between frames, in one place the frame loop can own: in the
// browser the loop outlives the call that started it.
struct WindowPlay {
    std::unique_ptr<engine::GameView> view;
    Trace trace;  // before the session: it follows the world's scene loads
    std::unique_ptr<GameSession> session;
    SessionOptions options;
    engine::ScreenUi ui;
    engine::DebugOverlay overlay;
    std::vector<engine::InputEvent> events;
    std::optional<SceneWatcher> watcher;
    std::chrono::steady_clock::time_point nextWatch;
    std::optional<bot::AutoplayBot> bot;
    std::unique_ptr<InputRecorder> recorder;
    std::optional<std::string> dumpFile;
    bool quit = false;
    int status = kExitOk;

    void readInput() {
        events.clear();
        view->pollEvents(events);
        engine::World& world = session->world();
        const glm::vec2 size = view->window().size();
        for (const engine::InputEvent& e : events) {
            using Type = engine::InputEvent::Type;
            if (e.type == Type::Quit || (e.type == Type::KeyDown && e.key == "Escape")) quit = true;
            if (overlay.handle(e)) continue;
            // Typing into an inspector field must not steer; a key let go always reaches the
            // game, so none stays held.
            if (e.type == Type::KeyDown && view->imgui().wantsKeyboard()) continue;
            if (e.type == Type::KeyDown || e.type == Type::KeyUp)
                engine::Keyboard::of(world).setHeld(e.key, e.type == Type::KeyDown);
            if (overlay.takesPointer(e, size)) continue;
            ui.handle(e, world.scene(), size);
        }
        if (view->window().quitRequested()) quit = true;
        if (bot) bot->step();
        if (recorder) recorder->observe();
    }

    bool frame(float elapsed) {
        // A stalled frame (a dragged window) must not fling the game forward.
        const float dt = std::min(elapsed, 0.1f);
        const auto now = std::chrono::steady_clock::now();
        // A look at the files twice a second is quick enough for an editor's save.
        if (watcher && now >= nextWatch) {
            nextWatch = now + std::chrono::milliseconds(500);
            std::vector<std::string> problems;
            if (reloadWhenChanged(*session, *watcher, std::cout, std::cerr, recorder.get(),
                                  problems) != Reload::Unchanged)
                overlay.setProblems(std::move(problems));
        }
        engine::World& world = session->world();
        world.frame(dt);
        // As headless play and sim do: a level stopped by an error ends the game, and it failed.
        if (const auto& why = world.levelStop()) {
            std::cerr << "stackfort play: the level cannot go on: " << *why << std::endl;
            status = kExitFailure;
            quit = true;
        }
        // The level may have moved on to the next one: the inspector saves into the file shown.
        overlay.inspector().setSceneFile(session->sceneFilePath(), options.dataDir);
        overlay.beginFrame(world.scene(), *view);
        const glm::vec2 size = view->window().size();
        view->drawFrame(world.scene(), [&](engine::UiPainter& painter) {
            ui.paint(world.scene(), painter, size);
            overlay.draw(world.scene(), *view, size);
        });
        if (quit && recorder) recorder->save();
        if (quit) dumpAtEnd(world, dumpFile);
        return !quit;
    }
};

int playInWindow(const SessionOptions& options, const engine::WindowOptions& windowOptions,
                 const CommandLine& cl) {
    auto play = std::make_shared<WindowPlay>();
    std::string error;
    if (auto t = cl.get("trace"); t && !play->trace.open(*t, error))
        return usageError("play", error);
    play->view = engine::GameView::open(windowOptions, &error);
    if (!play->view) {
        std::cerr << "stackfort play: " << error << '\n';
        return kExitFailure;
    }
    const auto saved = RecordedRun::savedProgress();
    play->session = GameSession::startOrReport(options);
    if (!play->session) return kExitUsage;
    play->options = options;
    engine::World& world = play->session->world();
    // No sound card is no reason not to play.
    if (auto device = engine::AudioDevice::open(error))
        engine::Audio::of(world).setOutput(std::move(device));
    else
        std::cerr << "stackfort play: no sound (" << error << ")\n";
    play->trace.followScenes(world);
    world.onInputStage = [p = play.get()] { p->readInput(); };
    if (cl.has("bot")) play->bot.emplace();
    if (auto r = cl.get("record")) {
        play->recorder = std::make_unique<InputRecorder>(world, *r);
        play->recorder->startFrom(RecordedRun::startOf(options, world, saved));
    }
    play->dumpFile = cl.get("dump");
    if (cl.has("watch")) play->watcher.emplace(play->session->sceneFilePath(), options.dataDir);
    play->nextWatch = std::chrono::steady_clock::now();
    engine::FrameLoop::run([play](float dt) { return play->frame(dt); });
    return play->status;
}

}  // namespace

int runPlay(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("play"), error)) return usageError("play", error);
    long long level = 0;
    double seconds = 300;
    if (!cl.integer("level", level, 0, kMaxLevel, error) ||
        !cl.number("seconds", seconds, 0, kMaxSeconds, error)) {
        std::cerr << "stackfort play: " << error << '\n';
        return kExitUsage;
    }
    engine::WindowOptions windowOptions;
    if (auto s = cl.get("size"); s && !parseSize(*s, windowOptions)) {
        std::cerr << "stackfort play: --size expects WIDTHxHEIGHT, got \"" << *s << "\"\n";
        return kExitUsage;
    }
    if (cl.has("level") && cl.has("scene"))
        return usageError("play", "give at most one of --level and --scene");
    if (auto file = cl.get("dump"); file && !outputFolderExists("dump", *file, error))
        return usageError("play", error);
    SessionOptions options;
    if (cl.has("level")) options.level = static_cast<int>(level);
    if (auto s = cl.get("scene")) options.scene = *s;
    if (auto d = cl.get("data")) options.dataDir = *d;
    // A player's game goes on where it was left, whether or not --continue says so.
    options.continueSaved = true;
    if (auto u = cl.get("user-dir")) engine::UserData::setDirectory(*u);
    if (!engine::hasDisplay()) return playHeadless(options, seconds, cl);
    return playInWindow(options, windowOptions, cl);
}

int runScreenshot(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("screenshot"), error)) return usageError("screenshot", error);
    if (cl.has("level") && cl.has("scene"))
        return usageError("screenshot", "give at most one of --level and --scene");
    long long level = 0, seed = 1;
    double seconds = 0;
    if (!cl.integer("level", level, 0, kMaxLevel, error) ||
        !cl.number("seconds", seconds, 0, kMaxSeconds, error) ||
        !cl.integer("seed", seed, 0, std::numeric_limits<long long>::max(), error)) {
        std::cerr << "stackfort screenshot: " << error << '\n';
        return kExitUsage;
    }
    const std::string out = *cl.get("out");
    if (!engine::imageFormatOf(out))
        return usageError("screenshot",
                          "--out " + out + ": name a .png file, or a .jpg or .jpeg one for JPEG");
    if (!outputFolderExists("out", out, error)) return usageError("screenshot", error);
    engine::WindowOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.vsync = false;
    if (auto s = cl.get("size"); s && !parseSize(*s, windowOptions)) {
        std::cerr << "stackfort screenshot: --size expects WIDTHxHEIGHT\n";
        return kExitUsage;
    }
    ScriptedInput input;
    if (std::vector<std::string> errors; !input.load(cl.get("input"), cl.has("bot"), errors)) {
        for (auto& e : errors) std::cerr << e << '\n';
        return kExitUsage;
    }
    // A recording brings the run it was made in, as sim's replay of it does: the picture is of
    // the level, frames and screen it recorded unless the command line says otherwise.
    const ReplaySetup replay("screenshot", cl, input.recordedRun());
    if (!replay.checkLevel(error)) return usageError("screenshot", error);
    SessionOptions options;
    double timeScale = 1, fixedDt = options.fixedDt;
    replay.takeClocks(seed, timeScale, fixedDt);
    const FrameSteps* steps = replay.frameSteps();
    const float dt = 1.f / 60.f;
    const long long frameLimit = replay.frameLimit(0, seconds, dt);
    replay.takePictureSize(windowOptions.width, windowOptions.height, frameLimit);
    if (!engine::hasDisplay()) {
        std::cerr << "stackfort screenshot: no display to draw on; run it under a virtual one: "
                     "xvfb-run -a stackfort screenshot ...\n";
        return kExitFailure;
    }
    const HeadlessUserDir headless(cl.get("user-dir"));
    auto view = engine::GameView::open(windowOptions, &error);
    if (!view) {
        std::cerr << "stackfort screenshot: " << error << '\n';
        return kExitFailure;
    }
    // After the window: opening it sets the screen to its own size, the recording's last one.
    if (!replay.prepare()) return kExitFailure;
    if (cl.has("level")) options.level = static_cast<int>(level);
    if (auto s = cl.get("scene")) options.scene = *s;
    if (auto d = cl.get("data")) options.dataDir = *d;
    replay.chooseStart(options);
    options.fixedDt = static_cast<float>(fixedDt);
    options.seed = static_cast<std::uint64_t>(seed);
    auto session = GameSession::startOrReport(options);
    if (!session) {
        replay.explainFailedStart();
        return kExitUsage;
    }
    engine::World& world = session->world();
    world.clock().timeScale = static_cast<float>(timeScale);
    replay.checkStart(*session, options);
    input.attach(world);
    if (replay.followsScreen()) input.followRecordedScreen();
    // F1 and F2 from the script toggle the overlay and the inspector, and its drags reach the
    // game or the inspector, as in the window.
    engine::DebugOverlay overlay;
    overlay.inspector().setSceneFile(session->sceneFilePath(), options.dataDir);
    const glm::vec2 size = view->window().size();
    input.setScreen(size,
                    [&](const engine::InputEvent& e) { return overlay.takesPointer(e, size); });
    for (long long f = 0; f < frameLimit; ++f) {
        world.frame(steps ? steps->at(f, dt) : dt);
        overlay.followKeyboard(engine::Keyboard::of(world));
    }
    overlay.beginFrame(world.scene(), *view);
    view->drawFrame(world.scene(), [&](engine::UiPainter& p) {
        input.screenUi().paint(world.scene(), p, view->window().size());
        overlay.draw(world.scene(), *view, view->window().size());
    });
    if (std::string why; !view->saveScreenshot(out, why)) {
        std::cerr << "stackfort screenshot: cannot write " << out << ": " << why << '\n';
        return kExitFailure;
    }
    std::cout << out << '\n';
    return input.scriptFailures() > 0 ? kExitFailure : kExitOk;
}

}  // namespace app
