/*
 * Merges log lines, analytics events and scene loads into one stream through record(), which
 * stamps each event, compares it with the stop-on name and writes it if a file is open. Listening
 * begins in the constructor, so events arrive even before open() or without it. The stop request
 * is only a flag, which the run loop has to poll.
 */
#include "app/trace.h"

#include <algorithm>

#include "engine/analytics/analytics_sdk.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/write_failures.h"

namespace app {

Trace::Trace() {
    logHandle_ = engine::Log::addListener([this](engine::LogSeverity s, std::string_view text) {
        record({{"type", "log"},
                {"severity", s == engine::LogSeverity::Error ? "error" : "info"},
                {"text", text}});
    });
    analyticsHandle_ =
        engine::AnalyticsSdk::addListener([this](const nlohmann::json& e) { record(e); });
}

Trace::~Trace() {
    // Both listeners hold `this`, so they must be gone before the object is.
    engine::Log::removeListener(logHandle_);
    engine::AnalyticsSdk::removeListener(analyticsHandle_);
}

const std::vector<std::string>& Trace::eventTypes() {
    // One shared list, since callers pair begin() and end() from separate calls.
    static const std::vector<std::string> types = {"log",          "analytics",     "scene_loaded",
                                                   "game_started", "game_finished", "sound"};
    return types;
}

bool Trace::open(const std::string& path, std::string& error) {
    std::string why;
    if (!out_.open(path, true, why)) {
        error = "cannot write the trace to " + path + ": " + why;
        return false;
    }
    path_ = path;
    return true;
}

void Trace::record(nlohmann::json event) {
    // Log lines and analytics events come from process-wide sinks, not from a scene: they are
    // stamped with the clocks of the world being stepped, if any.
    static const engine::Clock none;
    const engine::Clock& c = engine::World::hasCurrent() ? engine::World::current().clock() : none;
    nlohmann::json line = {{"frame", std::max(c.frameCount, 0L)},
                           {"time", c.time},
                           {"realtime", c.realtimeSinceStartup}};
    // Copied after the stamps, so an event's own "time" or "frame" field replaces the stamp.
    for (auto& [k, v] : event.items()) line[k] = v;
    const std::string type = line.value("type", "");
    const std::string name = line.value("event", "");
    // Without the empty check, a log line, which has no "event" and so an empty name, would match
    // an unset `stopOn_` and stop the run. This comes before the file check so that stopping works
    // without a trace file.
    if (!stopOn_.empty() && (type == stopOn_ || name == stopOn_)) stopRequested_ = true;
    if (!out_.isOpen()) return;
    // A failed line is said once; the trace stops there rather than going on with a gap.
    if (std::string why; !out_.writeLine(line.dump(), why)) {
        engine::WriteFailures::report(path_, why);
        out_.close();
    }
}

void Trace::followScenes(engine::World& world) {
    auto loaded = [this](engine::Scene& s) {
        record({{"type", "scene_loaded"}, {"buildIndex", s.buildIndex()}, {"name", s.name()}});
    };
    world.sceneLoaded.subscribe(this, loaded);
    // The current scene was loaded before the subscription, so it is recorded by hand.
    loaded(world.scene());
}

}  // namespace app
