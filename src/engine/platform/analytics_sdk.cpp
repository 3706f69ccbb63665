/*
 * Turns game events into JSON objects and passes them through one send step, which calls the
 * listeners in the order they were added and then appends the event to the log as a line.
 */
#include "engine/platform/analytics_sdk.h"

#include <vector>

#include "engine/platform/append_file.h"
#include "engine/platform/user_data.h"
#include "engine/platform/write_failures.h"

namespace engine {

namespace {

struct SdkState {
    std::vector<std::pair<int, AnalyticsSdk::Listener>> listeners;
    int next = 1;
};
SdkState& state() {
    static SdkState s;
    return s;
}

void appendToLog(const nlohmann::json& event) {
    const auto dir = UserData::directory();
    std::error_code ec;
    // The error code goes unread because a folder that could not be made shows up as a failed open
    // below, which is reported.
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / "analytics.jsonl";
    AppendFile out;
    std::string error;
    if (!out.open(file, false, error) || !out.writeLine(event.dump(), error))
        WriteFailures::report(file.string(), error);
}

void send(const nlohmann::json& event) {
    // A listener must not add or remove listeners while it is called, since this loop is walking
    // that vector.
    for (auto& [h, l] : state().listeners) l(event);
    appendToLog(event);
}

}  // namespace

void AnalyticsSdk::gameStarted(const std::string& levelText) {
    send({{"type", "analytics"}, {"event", "game_started"}, {"level", levelText}});
}

void AnalyticsSdk::gameFinished(bool levelComplete, float score, const Properties& properties) {
    nlohmann::json e = {{"type", "analytics"},
                        {"event", "game_finished"},
                        {"complete", levelComplete},
                        {"score", static_cast<double>(score)}};
    if (!properties.empty()) e["properties"] = properties;
    send(e);
}

int AnalyticsSdk::addListener(Listener listener) {
    auto& l = state();
    l.listeners.emplace_back(l.next, std::move(listener));
    // Handles count up from 1 and are not reused, so removing a stale one matches nothing.
    return l.next++;
}

void AnalyticsSdk::removeListener(int handle) {
    std::erase_if(state().listeners, [&](const auto& e) { return e.first == handle; });
}

}  // namespace engine
