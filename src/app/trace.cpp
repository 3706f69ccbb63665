#include "app/trace.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"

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
    engine::Log::removeListener(logHandle_);
    engine::AnalyticsSdk::removeListener(analyticsHandle_);
}

const std::vector<std::string>& Trace::eventTypes() {
    static const std::vector<std::string> types = {"log", "analytics", "scene_loaded",
                                                   "game_started", "game_finished"};
    return types;
}

bool Trace::open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write the trace to " + path;
        return false;
    }
    return true;
}

void Trace::record(nlohmann::json event) {
    const engine::Clock& c = engine::Time::clock();
    nlohmann::json line = {{"frame", std::max(c.frameCount, 0L)},
                           {"time", c.time},
                           {"realtime", c.realtimeSinceStartup}};
    for (auto& [k, v] : event.items()) line[k] = v;
    const std::string type = line.value("type", "");
    const std::string name = line.value("event", "");
    if (!stopOn_.empty() && (type == stopOn_ || name == stopOn_)) stopRequested_ = true;
    if (out_) out_ << line.dump() << '\n' << std::flush;
}

}  // namespace app
