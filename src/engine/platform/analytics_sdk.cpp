#include "engine/platform/analytics_sdk.h"

#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/user_data.h"

namespace engine {

namespace {
struct Listeners {
    std::vector<std::pair<int, AnalyticsSdk::Listener>> list;
    int next = 1;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

void send(const nlohmann::json& event) {
    for (auto& [h, l] : listeners().list) l(event);
    std::error_code ec;
    const auto dir = UserData::directory();
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / "analytics.jsonl", std::ios::app);
    if (out)
        out << event.dump() << '\n';
    else
        Log::error("analytics: cannot write to " + (dir / "analytics.jsonl").string());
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
    auto& l = listeners();
    l.list.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void AnalyticsSdk::removeListener(int handle) {
    std::erase_if(listeners().list, [&](const auto& e) { return e.first == handle; });
}

}  // namespace engine
