#include "engine/analytics/analytics_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(AnalyticsQueueTest, EachEventGetsARandomIdTheSessionItsSequenceAndATime) {
    TempDir dir;
    engine::AnalyticsQueue queue;
    std::string error;
    ASSERT_TRUE(queue.open(dir.path() / "analytics.db", error)) << error;
    const std::int64_t before = nowMilliseconds();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(queue.push({{"event", "game_started"}, {"level", std::to_string(i)}}, error))
            << error;
    const auto entries = queue.oldest(1000);
    ASSERT_EQ(entries.size(), 200u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& r = entries[i].record;
        EXPECT_EQ(r["id"], entries[i].id);
        EXPECT_TRUE(std::regex_match(entries[i].id, kUuid)) << entries[i].id;
        EXPECT_TRUE(std::regex_match(r["session"].get<std::string>(), kUuid));
        EXPECT_EQ(r["session"], entries[0].record["session"]);
        EXPECT_EQ(r["seq"], i + 1);
        EXPECT_EQ(r["level"], std::to_string(i));
        EXPECT_EQ(r["event"], "game_started");
        EXPECT_GE(r["timestamp"].get<std::int64_t>(), before);
        EXPECT_LE(r["timestamp"].get<std::int64_t>(), nowMilliseconds());
        ids.insert(entries[i].id);
    }
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(queue.oldest(3).size(), 3u);
}

// A later run finds what an earlier one left, ahead of its own events, under a session of its own.
TEST(AnalyticsQueueTest, EventsOutliveTheConnectionAndLeaveOnlyWhenRemoved) {
    TempDir dir;
    const auto file = dir.path() / "analytics.db";
    std::string error;
    {
        engine::AnalyticsQueue first;
        ASSERT_TRUE(first.open(file, error)) << error;
        ASSERT_TRUE(first.push({{"event", "a"}}, error));
        ASSERT_TRUE(first.push({{"event", "b"}}, error));
    }
    engine::AnalyticsQueue second;
    ASSERT_TRUE(second.open(file, error)) << error;
    ASSERT_TRUE(second.push({{"event", "c"}}, error));
    auto entries = second.oldest(10);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].record["event"], "a");
    EXPECT_EQ(entries[1].record["event"], "b");
    EXPECT_EQ(entries[2].record["event"], "c");
    EXPECT_EQ(entries[2].record["seq"], 1);
    EXPECT_NE(entries[2].record["session"], entries[0].record["session"]);

    ASSERT_TRUE(second.remove({entries[0].id, entries[2].id}));
    EXPECT_EQ(second.pending(), 1);
    engine::AnalyticsQueue reader;
    ASSERT_TRUE(reader.open(file, error)) << error;
    entries = reader.oldest(10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].record["event"], "b");
}

TEST(AnalyticsQueueTest, AQueueThatCannotBeWrittenSaysWhy) {
    TempDir dir;
    dir.write("not-a-folder", std::string("x"));
    engine::AnalyticsQueue queue;
    std::string error;
    EXPECT_FALSE(queue.open(dir.path() / "not-a-folder" / "analytics.db", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(queue.push({{"event", "a"}}, error));
}

TEST(AnalyticsQueueTest, ADamagedQueueIsKeptAsideAndANewOneStarted) {
    TempDir dir;
    const std::string garbage(4096, 'x');
    dir.write("analytics.db", garbage);
    engine::AnalyticsQueue queue;
    std::string error;
    ASSERT_TRUE(queue.open(dir.path() / "analytics.db", error)) << error;
    EXPECT_EQ(queue.setAsideCopy(), dir.path() / "analytics.db.damaged");
    std::ifstream kept(dir.path() / "analytics.db.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
    EXPECT_TRUE(queue.push({{"event", "a"}}, error)) << error;
    EXPECT_EQ(queue.pending(), 1);

    // The next run finds a sound queue and moves nothing.
    ASSERT_TRUE(queue.open(dir.path() / "analytics.db", error)) << error;
    EXPECT_TRUE(queue.setAsideCopy().empty());
    EXPECT_EQ(queue.pending(), 1);
}

TEST(AnalyticsQueueTest, DamageFoundByAReadIsNotedAndTheQueueStartsAfreshOnRequest) {
    TempDir dir;
    const auto file = testing_support::analyticsQueueWithDamagedPages(dir.path());
    engine::AnalyticsQueue queue;
    std::string error;
    ASSERT_TRUE(queue.open(file, error)) << error;
    EXPECT_TRUE(queue.setAsideCopy().empty());
    queue.oldest(1000);
    ASSERT_TRUE(queue.damaged());
    ASSERT_TRUE(queue.startAfresh(error)) << error;
    EXPECT_FALSE(queue.damaged());
    EXPECT_EQ(queue.setAsideCopy(), dir.path() / "analytics.db.damaged");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.db.damaged"));
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_TRUE(queue.push({{"event", "a"}}, error)) << error;
    EXPECT_EQ(queue.oldest(10).size(), 1u);
}

TEST(AnalyticsQueueTest, AnEventThatMeetsADamagedPageGoesIntoANewQueue) {
    TempDir dir;
    const auto file = testing_support::analyticsQueueWithDamagedPages(dir.path());
    engine::AnalyticsQueue queue;
    std::string error;
    ASSERT_TRUE(queue.open(file, error)) << error;
    EXPECT_TRUE(queue.push({{"event", "after"}}, error)) << error;
    EXPECT_EQ(queue.setAsideCopy(), dir.path() / "analytics.db.damaged");
    const auto entries = queue.oldest(10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].record["event"], "after");
}

}  // namespace
