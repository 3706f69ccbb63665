#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "app/trace.h"
#include "engine/io/dump.h"
#include "engine/io/name_suggestion.h"

namespace app {

namespace {

int usage(const std::string& message) { return usageError("sim", message); }

bool parseFrameList(const std::string& text, std::set<long>& out) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 0) return false;
        out.insert(v);
    }
    return true;
}

}  // namespace

int runSim(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("sim"), error)) return usage(error);
    if (!cl.positional().empty()) return usage("unexpected argument " + cl.positional().front());
    if (cl.has("level") == cl.has("scene")) return usage("give exactly one of --level and --scene");
    if (cl.has("seconds") && cl.has("frames"))
        return usage("give at most one of --seconds and --frames");

    double level = 0, seconds = 10, frames = -1, dt = 1.0 / 60.0, fixedDt = 0.02, timeScale = 1,
           seed = 1;
    for (auto [name, out] : {std::pair{"level", &level},
                             {"seconds", &seconds},
                             {"frames", &frames},
                             {"dt", &dt},
                             {"fixed-dt", &fixedDt},
                             {"time-scale", &timeScale},
                             {"seed", &seed}})
        if (!cl.number(name, *out, error)) return usage(error);
    if (dt <= 0 || fixedDt <= 0) return usage("--dt and --fixed-dt must be positive");
    if (timeScale < 0) return usage("--time-scale must not be negative");
    if (seconds < 0) return usage("--seconds must not be negative");
    const auto stopOn = cl.get("stop-on");
    if (stopOn && std::find(Trace::eventTypes().begin(), Trace::eventTypes().end(), *stopOn) ==
                      Trace::eventTypes().end())
        return usage("--stop-on: no trace event is called \"" + *stopOn + "\"" +
                     engine::didYouMean(*stopOn, Trace::eventTypes()));
    std::set<long> dumpAt;
    if (auto d = cl.get("dump-at"); d && !parseFrameList(*d, dumpAt))
        return usage("--dump-at expects frame numbers");
    const long frameLimit =
        frames >= 0 ? static_cast<long>(frames) : static_cast<long>(seconds / dt + 0.5) + 1;
    if (!dumpAt.empty() && *dumpAt.rbegin() >= frameLimit)
        return usage("--dump-at " + std::to_string(*dumpAt.rbegin()) +
                     " is past the last frame of the run (" + std::to_string(frameLimit - 1) + ")");

    const HeadlessUserDir headless(cl.get("user-dir"));

    Trace trace;
    if (auto t = cl.get("trace"); t && !trace.open(*t, error)) return usage(error);

    ScriptedInput input;
    if (std::vector<std::string> errors; !input.load(cl.get("input"), cl.has("bot"), errors)) {
        for (auto& e : errors) std::cerr << e << '\n';
        return kExitUsage;
    }

    SessionOptions options;
    if (auto d = cl.get("data")) options.dataDir = *d;
    if (cl.has("level")) options.level = static_cast<int>(level);
    if (auto s = cl.get("scene")) options.scene = *s;
    options.fixedDt = static_cast<float>(fixedDt);
    options.seed = static_cast<std::uint64_t>(seed);
    auto session = GameSession::startOrReport(options);
    if (!session) return kExitUsage;
    engine::World& world = session->world();
    world.clock().timeScale = static_cast<float>(timeScale);
    world.sceneLoaded.subscribe(&trace, [&trace](engine::Scene& s) {
        trace.record(
            {{"type", "scene_loaded"}, {"buildIndex", s.buildIndex()}, {"name", s.name()}});
    });
    trace.record({{"type", "scene_loaded"},
                  {"buildIndex", world.scene().buildIndex()},
                  {"name", world.scene().name()}});
    // Only what happens while running can stop the run, not the first scene's load.
    if (stopOn) trace.setStopOn(*stopOn);

    input.attach(world);

    nlohmann::json dumps = nlohmann::json::array();
    bool won = false, stopped = false;
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        for (long f = 0; f < frameLimit; ++f) {
            world.frame(static_cast<float>(dt));
            won = won || hasWon(world);
            if (dumpAt.count(f)) dumps.push_back(engine::dumpWorld(world));
            if (trace.stopRequested()) {
                stopped = true;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "stackfort sim: " << e.what() << '\n';
        return kExitFailure;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (auto d = cl.get("dump")) {
        if (dumpAt.empty()) dumps.push_back(engine::dumpWorld(world));
        std::ofstream out(*d, std::ios::trunc);
        if (!out) {
            std::cerr << "stackfort sim: cannot write " << *d << '\n';
            return kExitFailure;
        }
        out << dumps.dump(1) << '\n';
    }
    const nlohmann::json summary = runSummary(world, won, stopped, wall);
    std::cout << summary.dump() << std::endl;
    return input.scriptFailures() > 0 ? kExitFailure : kExitOk;
}

}  // namespace app
