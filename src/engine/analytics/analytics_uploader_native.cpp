/*
 * Drains the analytics queue to the collector on a worker thread. The worker sleeps until there is
 * news, then posts and deletes batch after batch until the queue is empty, pausing after each
 * failure. The mutex guards the flags and the client pointer shared with the controlling thread,
 * and one condition variable carries signals both ways: news and stop requests to the worker, its
 * finish back to stop().
 */
#include "engine/analytics/analytics_uploader.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "engine/analytics/analytics_queue.h"

namespace engine {

namespace {

using Seconds = std::chrono::duration<double>;

bool post(httplib::Client& client, const AnalyticsUploadSettings& settings,
          const std::vector<AnalyticsQueue::Entry>& batch) {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : batch) events.push_back(e.record);
    httplib::Headers headers;
    if (!settings.key.empty()) headers.emplace("Authorization", "Bearer " + settings.key);
    const std::string body = nlohmann::json{{"events", events}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto answer = client.Post(settings.endpoint.path(), headers, body, "application/json");
    // The result is false when no response arrived at all, so a network failure and a refusal are
    // retried alike.
    return answer && answer->status >= 200 && answer->status < 300;
}

std::vector<std::string> idsOf(const std::vector<AnalyticsQueue::Entry>& batch) {
    std::vector<std::string> ids;
    for (const auto& e : batch) ids.push_back(e.id);
    return ids;
}

}  // namespace

AnalyticsUploader::~AnalyticsUploader() { stop(); }

void AnalyticsUploader::start(const std::filesystem::path& queueFile,
                              AnalyticsUploadSettings settings) {
    // Joins any earlier worker first: assigning to a joinable std::thread would terminate the
    // program, and the flags reset below would still be in use.
    stop();
    stopGraceSeconds_ = settings.stopGraceSeconds;
    {
        std::lock_guard lock(mutex_);
        news_ = true;  // what an earlier run left goes out first
        windingDown_ = stopNow_ = finished_ = false;
    }
    foundDamage_ = false;
    thread_ = std::thread(&AnalyticsUploader::run, this, queueFile, std::move(settings));
}

void AnalyticsUploader::notify() {
    {
        std::lock_guard lock(mutex_);
        news_ = true;
    }
    changed_.notify_all();
}

void AnalyticsUploader::stop() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        windingDown_ = true;
        changed_.notify_all();
        // Waiting releases the mutex, so the worker can go on sending. It returns early once the
        // worker has finished, otherwise after the grace period.
        changed_.wait_for(lock, Seconds(stopGraceSeconds_), [this] { return finished_; });
        stopNow_ = true;
        if (client_) client_->stop();
    }
    changed_.notify_all();
    thread_.join();
}

bool AnalyticsUploader::pause(double seconds) {
    std::unique_lock lock(mutex_);
    // Winding down ends the wait too, so during the grace period the first failed batch ends the
    // sending instead of being retried.
    changed_.wait_for(lock, Seconds(seconds), [this] { return windingDown_ || stopNow_; });
    return !windingDown_ && !stopNow_;
}

bool AnalyticsUploader::stopRequested() {
    std::lock_guard lock(mutex_);
    return stopNow_;
}

void AnalyticsUploader::run(std::filesystem::path queueFile, AnalyticsUploadSettings settings) {
    httplib::Client client(settings.endpoint.origin());
    // Short enough that stopping never waits long on a collector that does not answer.
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    client.set_write_timeout(5, 0);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
    {
        std::lock_guard lock(mutex_);
        client_ = &client;
    }
    AnalyticsQueue queue;
    std::string error;  // the game's own connection reports a queue that cannot be opened
    double retryIn = settings.firstRetrySeconds;
    bool keepGoing = queue.open(queueFile, error);
    while (keepGoing) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return news_ || windingDown_ || stopNow_; });
            // Cleared before the queue is read: an event announced while batches are going out
            // sets it again and causes another round.
            news_ = false;
        }
        for (;;) {
            const auto batch = queue.oldest(settings.batchSize);
            if (batch.empty() || stopRequested()) break;
            // If the post succeeds but the delete fails, the batch stays queued and is sent again
            // after the pause.
            if (post(client, settings, batch) && queue.remove(idsOf(batch))) {
                retryIn = settings.firstRetrySeconds;
                continue;
            }
            if (queue.damaged()) break;
            if (!pause(retryIn)) break;
            // With the default settings the waits run 0.5, 1, 2, 4 and so on to 32, then stay at
            // 60 seconds; an accepted batch resets them.
            retryIn = std::min(retryIn * 2, settings.longestRetrySeconds);
        }
        // Reading a damaged page stops the uploader: only the game's connection may set the file
        // aside, or the two would part ways on different files.
        if (queue.damaged()) foundDamage_ = true;
        std::lock_guard lock(mutex_);
        keepGoing = !windingDown_ && !stopNow_ && !queue.damaged();
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock before the local client is destroyed, so stop() cannot call into
        // a dead object. This is reached as well when the queue did not open.
        client_ = nullptr;
        finished_ = true;
    }
    changed_.notify_all();
}

}  // namespace engine
