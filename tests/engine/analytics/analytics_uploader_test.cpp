#include "engine/analytics/analytics_uploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "engine/analytics/analytics_queue.h"
#include "support/analytics_collector.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::AnalyticsCollector;
using testing_support::eventually;
using testing_support::TempDir;
using Answer = AnalyticsCollector::Answer;

engine::AnalyticsUploadSettings quickUpload(const std::string& url) {
    engine::AnalyticsUploadSettings s;
    std::string error;
    s.endpoint = *engine::AnalyticsEndpoint::parse(url, error);
    s.key = "k3y";
    s.batchSize = 25;
    s.firstRetrySeconds = 0.01;
    s.longestRetrySeconds = 0.04;
    s.stopGraceSeconds = 0.2;
    return s;
}

// What a collector that de-duplicates by id ends up with: the first copy of each event.
std::vector<json> withoutDuplicates(const std::vector<json>& events) {
    std::vector<json> unique;
    std::set<std::string> seen;
    for (const json& e : events)
        if (seen.insert(e["id"].get<std::string>()).second) unique.push_back(e);
    return unique;
}

class AnalyticsUploaderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(queue.open(file, error)) << error;
    }
    void push(int from, int to) {
        std::string error;
        for (int i = from; i < to; ++i) ASSERT_TRUE(queue.push({{"n", i}}, error)) << error;
        uploader.notify();
    }

    TempDir dir;
    std::filesystem::path file = dir.path() / engine::AnalyticsQueue::kFileName;
    engine::AnalyticsQueue queue;
    engine::AnalyticsUploader uploader;
};

TEST_F(AnalyticsUploaderTest, EveryEventArrivesInOrderThroughRefusedAndDroppedRequests) {
    AnalyticsCollector collector(
        {Answer::Fail, Answer::Fail, Answer::Drop, Answer::Fail, Answer::Drop});
    push(0, 40);  // waiting before the uploader starts
    uploader.start(file, quickUpload(collector.endpoint()));
    push(40, 100);  // and arriving while it sends
    ASSERT_TRUE(eventually([&] { return queue.pending() == 0; })) << queue.pending();

    const auto kept = collector.kept();
    const auto events = withoutDuplicates(kept);
    EXPECT_GT(kept.size(), events.size());  // the dropped answers made the uploader send again
    ASSERT_EQ(events.size(), 100u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["n"], i);
        EXPECT_EQ(events[i]["seq"], i + 1);
        EXPECT_EQ(events[i]["session"], events[0]["session"]);
    }
    EXPECT_GE(collector.requests(), 5 + 4);
    for (const auto& a : collector.authorizations()) EXPECT_EQ(a, "Bearer k3y");
}

// A collector that keeps failing: nothing leaves the queue, stopping does not wait it out, and
// the next uploader sends everything.
TEST_F(AnalyticsUploaderTest, UnacknowledgedEventsStayQueuedForTheNextStart) {
    {
        AnalyticsCollector failing({}, Answer::Fail);
        uploader.start(file, quickUpload(failing.endpoint()));
        push(0, 3);
        ASSERT_TRUE(eventually([&] { return failing.requests() >= 4; }));  // retried
        uploader.stop();
        EXPECT_EQ(queue.pending(), 3);
    }
    AnalyticsCollector collector;
    uploader.start(file, quickUpload(collector.endpoint()));
    ASSERT_TRUE(eventually([&] { return queue.pending() == 0; }));
    const auto events = collector.kept();
    ASSERT_EQ(events.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(events[static_cast<std::size_t>(i)]["n"], i);
}

// Stopping is bounded whatever the collector does: gone (nothing listens on the port) or silent
// (a request in flight that would otherwise wait out the read timeout).
TEST_F(AnalyticsUploaderTest, StoppingDoesNotWaitOnADeadOrSilentCollector) {
    std::string gone;
    {
        AnalyticsCollector closed;
        gone = closed.endpoint();
    }
    AnalyticsCollector silent({}, Answer::Hang);
    for (const std::string& endpoint : {gone, silent.endpoint()}) {
        SCOPED_TRACE(endpoint);
        uploader.start(file, quickUpload(endpoint));
        push(0, 1);
        if (endpoint == silent.endpoint()) {
            ASSERT_TRUE(eventually([&] { return silent.requests() == 1; }));
        }
        const auto start = std::chrono::steady_clock::now();
        uploader.stop();
        // The read timeout is 5 s: well under it means the request was cut, not waited out.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  3.0);
    }
    EXPECT_EQ(queue.pending(), 2);
}

}  // namespace
