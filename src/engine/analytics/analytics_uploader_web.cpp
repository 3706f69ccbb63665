#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/analytics_uploader.h"

// A page has no threads to spare, so in the browser the uploader sends through the browser's
// fetch instead: a request goes out, its answer arrives between frames, and the game still never
// waits on the network. The promise is the desktop's: a batch leaves the queue only once the
// collector answered 2xx, failures are retried after a delay that doubles up to a cap.
namespace engine {

namespace {

struct Upload {
    AnalyticsUploadSettings settings;
    AnalyticsQueue queue;  // a connection of its own, as on the desktop
    double retryIn = 0;
    bool inFlight = false;
    bool retryWaiting = false;
    bool stopped = false;
    std::vector<std::string> ids;  // of the batch in flight
    // fetch reads these while the request is out.
    std::string url, body;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
};

using UploadRef = std::shared_ptr<Upload>;

std::map<const AnalyticsUploader*, UploadRef>& uploads() {
    static std::map<const AnalyticsUploader*, UploadRef> all;
    return all;
}

void sendNext(const UploadRef& u);

void retryLater(const UploadRef& u) {
    if (u->retryWaiting) return;
    u->retryWaiting = true;
    auto* held = new UploadRef(u);
    emscripten_async_call(
        [](void* arg) {
            std::unique_ptr<UploadRef> ref(static_cast<UploadRef*>(arg));
            (*ref)->retryWaiting = false;
            sendNext(*ref);
        },
        held, static_cast<int>(u->retryIn * 1000));
    u->retryIn = std::min(u->retryIn * 2, u->settings.longestRetrySeconds);
}

void answered(emscripten_fetch_t* fetch) {
    std::unique_ptr<UploadRef> ref(static_cast<UploadRef*>(fetch->userData));
    const bool accepted = fetch->status >= 200 && fetch->status < 300;
    emscripten_fetch_close(fetch);
    Upload& u = **ref;
    u.inFlight = false;
    if (u.stopped) return;
    if (accepted && u.queue.remove(u.ids)) {
        u.retryIn = u.settings.firstRetrySeconds;
        sendNext(*ref);
    } else {
        retryLater(*ref);
    }
}

void sendNext(const UploadRef& u) {
    if (u->stopped || u->inFlight || u->retryWaiting) return;
    const auto batch = u->queue.oldest(u->settings.batchSize);
    if (batch.empty()) return;
    nlohmann::json events = nlohmann::json::array();
    u->ids.clear();
    for (const auto& e : batch) {
        events.push_back(e.record);
        u->ids.push_back(e.id);
    }
    u->body = nlohmann::json{{"events", events}}.dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace);
    u->headerText = {"Content-Type", "application/json"};
    if (!u->settings.key.empty()) {
        u->headerText.push_back("Authorization");
        u->headerText.push_back("Bearer " + u->settings.key);
    }
    u->headers.clear();
    for (const auto& h : u->headerText) u->headers.push_back(h.c_str());
    u->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::copy_n("POST", 5, attr.requestMethod);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = u->headers.data();
    attr.requestData = u->body.data();
    attr.requestDataSize = u->body.size();
    // Short enough that a collector that does not answer is soon retried.
    attr.timeoutMSecs = 5000;
    attr.userData = new UploadRef(u);
    attr.onsuccess = answered;
    attr.onerror = answered;
    u->inFlight = true;
    emscripten_fetch(&attr, u->url.c_str());
}

}  // namespace

AnalyticsUploader::~AnalyticsUploader() { stop(); }

void AnalyticsUploader::start(const std::filesystem::path& queueFile,
                              AnalyticsUploadSettings settings) {
    stop();
    auto u = std::make_shared<Upload>();
    u->url = settings.endpoint.origin() + settings.endpoint.path();
    u->retryIn = settings.firstRetrySeconds;
    u->settings = std::move(settings);
    std::string error;  // the game's own connection reports a queue that cannot be opened
    if (!u->queue.open(queueFile, error)) return;
    uploads()[this] = u;
    sendNext(u);  // what an earlier visit left goes out first
}

void AnalyticsUploader::notify() {
    if (auto it = uploads().find(this); it != uploads().end()) sendNext(it->second);
}

// Nothing can wait in a page: a request in flight is left to finish on its own, and whatever
// it carried stays queued unless it was acknowledged first.
void AnalyticsUploader::stop() {
    auto it = uploads().find(this);
    if (it == uploads().end()) return;
    it->second->stopped = true;
    uploads().erase(it);
}

}  // namespace engine
