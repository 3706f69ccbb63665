#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The publisher's analytics facade. Calls return at once; each event goes to the listeners (the
// trace) and is appended to analytics.jsonl in the user-data folder; a failed append is reported
// once on stderr and fails the run.
class AnalyticsSdk {
  public:
    using Properties = std::map<std::string, std::string>;
    static void gameStarted(const std::string& levelText);
    static void gameFinished(bool levelComplete, float score, const Properties& properties = {});

    using Listener = std::function<void(const nlohmann::json& event)>;
    static int addListener(Listener listener);
    static void removeListener(int handle);
};

}  // namespace engine
