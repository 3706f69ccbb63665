/*
 * Runs a local HTTP server that plays back scripted answers and records what clients posted to it.
 * The constructor binds a port, starts the listening thread and waits until the server is running.
 * Each POST then goes through `handle`, which picks an answer, records the request and shapes the
 * response. Server threads write the records and the test thread reads copies of them, so both
 * sides take `mutex_`.
 */
#include "support/analytics_collector.h"

namespace testing_support {

AnalyticsCollector::AnalyticsCollector(std::vector<Answer> first, Answer then)
    : first_(std::move(first)), then_(then) {
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // Binding happens before the thread starts, so `port_` is already set when `endpoint()` is
    // first called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() reaches only a server that is already accepting.
    eventually([this] { return server_.is_running(); });
}

AnalyticsCollector::~AnalyticsCollector() {
    {
        std::lock_guard lock(mutex_);
        // A handler stuck in `Hang` waits for this flag. Unless it is released first, `join` would
        // wait on a server that still has a request in progress.
        closing_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

std::string AnalyticsCollector::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/collect";
}

void AnalyticsCollector::handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    // The number of requests recorded so far is the script position: with `first_` = {Fail, Hang},
    // requests 0 and 1 get those and request 2 gets `then_`.
    const std::size_t index = static_cast<std::size_t>(authorizations_.size());
    const Answer answer = index < first_.size() ? first_[index] : then_;
    authorizations_.push_back(request.get_header_value("Authorization"));
    // With exceptions off, malformed JSON yields a discarded value, which is not an object, so the
    // request counts but adds no events.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const auto events =
        body.is_object() ? body.value("events", nlohmann::json::array()) : nlohmann::json::array();
    for (const auto& e : events) offered_.push_back(e);
    if (answer == Answer::Accept || answer == Answer::Drop)
        for (const auto& e : events) kept_.push_back(e);
    switch (answer) {
        case Answer::Accept:
            response.status = 204;
            break;
        case Answer::Fail:
            response.status = 500;
            break;
        case Answer::Drop:
            // The headers promise a body that never comes: the connection closes first.
            response.set_content_provider(
                16, "text/plain",
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            break;
        case Answer::Hang:
            // Waiting gives up the mutex, so other requests and the accessors go on working
            // meanwhile.
            released_.wait(lock, [this] { return closing_; });
            response.status = 503;
            break;
    }
}

int AnalyticsCollector::requests() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(authorizations_.size());
}

std::vector<nlohmann::json> AnalyticsCollector::offered() {
    std::lock_guard lock(mutex_);
    return offered_;
}

std::vector<nlohmann::json> AnalyticsCollector::kept() {
    std::lock_guard lock(mutex_);
    return kept_;
}

std::vector<std::string> AnalyticsCollector::authorizations() {
    std::lock_guard lock(mutex_);
    return authorizations_;
}

bool eventually(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        // One last check after the deadline catches a condition that came true during the final
        // sleep.
        if (std::chrono::steady_clock::now() > deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testing_support
