#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/analytics/analytics_endpoint.h"

namespace httplib {
class Client;
}

namespace engine {

struct AnalyticsUploadSettings {
    AnalyticsEndpoint endpoint;
    std::string key;  // sent as "Authorization: Bearer KEY" when set
    int batchSize = 50;
    double firstRetrySeconds = 0.5;
    double longestRetrySeconds = 60.0;
    // How long stop() lets the uploader go on sending what is queued while the collector takes it.
    double stopGraceSeconds = 1.0;
};

// Sends the queued analytics events to the collector from a thread of its own, with its own
// connection to the queue, so the game never waits on the network. Batches go as
// {"events": [...]} in an HTTP POST; a batch leaves the queue only once the collector answered
// 2xx, so delivery is at least once and the collector de-duplicates by id. Failures are retried
// after a delay that doubles up to a cap.
class AnalyticsUploader {
  public:
    AnalyticsUploader() = default;
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void start(const std::filesystem::path& queueFile, AnalyticsUploadSettings settings);
    bool running() const { return thread_.joinable(); }
    // New events are in the queue.
    void notify();
    // Sends on for at most the grace period while the collector accepts, then stops, cutting off a
    // request in flight. What was not acknowledged stays queued for the next run.
    void stop();
    // The uploader's own connection found the queue file damaged and stopped; the game's
    // connection sets the file aside and starts the uploader again.
    bool foundDamage() const { return foundDamage_; }

  private:
    void run(std::filesystem::path queueFile, AnalyticsUploadSettings settings);
    // Waits up to `seconds`; false when the uploader is to stop or wind down instead.
    bool pause(double seconds);
    bool stopRequested();

    std::thread thread_;
    double stopGraceSeconds_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool news_ = false;
    bool windingDown_ = false;
    bool stopNow_ = false;
    bool finished_ = false;
    std::atomic<bool> foundDamage_ = false;
    httplib::Client* client_ = nullptr;  // while a request may be in flight, so stop() can cut it
};

}  // namespace engine
