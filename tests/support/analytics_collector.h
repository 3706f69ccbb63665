#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// An analytics collector on 127.0.0.1 (an ephemeral port) that answers its requests as scripted,
// the way a flaky network or a busy server would, and then as `then`.
class AnalyticsCollector {
  public:
    enum class Answer {
        Accept,  // 204: the events are kept
        Fail,    // 500: the events are refused
        Drop,    // the events are kept but the connection closes before the answer is whole
        Hang,    // no answer until the collector goes away
    };
    explicit AnalyticsCollector(std::vector<Answer> first = {}, Answer then = Answer::Accept);
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    std::string endpoint() const;
    int port() const { return port_; }
    int requests();
    // Every event of every request, in arrival order, whether kept or not.
    std::vector<nlohmann::json> offered();
    // The events the collector kept, duplicates included, in arrival order.
    std::vector<nlohmann::json> kept();
    std::vector<std::string> authorizations();

  private:
    void handle(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::vector<Answer> first_;
    Answer then_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
    std::vector<nlohmann::json> offered_, kept_;
    std::vector<std::string> authorizations_;
};

// Asks `condition` until it holds or `seconds` have passed; what it answered last.
bool eventually(const std::function<bool()>& condition, double seconds = 20);

}  // namespace testing_support
