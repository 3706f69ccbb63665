#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/analytics/analytics_uploader.h"

namespace engine {

// The publisher's analytics facade. Calls return at once; each event goes to the listeners (the
// trace), is appended to analytics.jsonl in the user-data folder and is committed to the durable
// queue beside it, from which the uploader sends it when a collector is configured. A failed write
// is reported once on stderr and fails the run.
class AnalyticsSdk {
  public:
    using Properties = std::map<std::string, std::string>;
    static void gameStarted(const std::string& levelText);
    static void gameFinished(bool levelComplete, float score, const Properties& properties = {});

    // Where queued events go; set before the first event. Without it they wait in the queue.
    static void configureUpload(AnalyticsUploadSettings settings);
    // Starts sending what an earlier run left, without waiting for this run's first event.
    static void resumeUploads();
    // Stops the uploader (after a short grace while the collector accepts) and closes the queue;
    // what is unsent stays there for the next run.
    static void shutdown();

    using Listener = std::function<void(const nlohmann::json& event)>;
    static int addListener(Listener listener);
    static void removeListener(int handle);
};

}  // namespace engine
