#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "engine/analytics/analytics_queue.h"
#include "support/analytics_collector.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::AnalyticsCollector;
using testing_support::eventually;
using testing_support::slurp;
using testing_support::startStackfort;
using testing_support::TempDir;

const std::string kKey = "publisher-key-7f3a";

// The upload settings for the life of the object, inherited by every run started meanwhile.
class UploadSettings {
  public:
    explicit UploadSettings(const std::string& endpoint) {
        setenv("STACKFORT_ANALYTICS_ENDPOINT", endpoint.c_str(), 1);
        setenv("STACKFORT_ANALYTICS_KEY", kKey.c_str(), 1);
    }
    // Removes the variables instead of restoring earlier values, so two of these must not overlap:
    // the first to go would strip the other's settings.
    ~UploadSettings() {
        unsetenv("STACKFORT_ANALYTICS_ENDPOINT");
        unsetenv("STACKFORT_ANALYTICS_KEY");
    }
};

bool hasEvent(const std::vector<json>& events, const std::string& name) {
    for (const json& e : events)
        if (e.value("event", "") == name) return true;
    return false;
}

// A game killed after its events were written and while the collector kept refusing them: the
// next run sends every one, and a collector that de-duplicates by id has each exactly once.
TEST(AnalyticsUploadTest, EventsWrittenBeforeAKillAreSentByTheNextRun) {
    TempDir dir;
    const auto userDir = dir.path() / "user";
    std::vector<json> offeredBeforeKill;
    {
        AnalyticsCollector refusing({}, AnalyticsCollector::Answer::Fail);
        const UploadSettings settings(refusing.endpoint());
        const pid_t game =
            startStackfort({"sim", "--level", "0", "--seconds", "100000", "--input",
                            (testing_support::scenarioDir() / "start_then_win.json").string(),
                            "--user-dir", userDir.string()});
        ASSERT_GT(game, 0);
        // Being offered both events proves the game made them before the kill, even though the
        // collector refused them.
        const bool bothTried = eventually([&] {
            const auto offered = refusing.offered();
            return hasEvent(offered, "game_started") && hasEvent(offered, "game_finished");
        });
        // SIGKILL cannot be caught, so the game gets no chance to tidy up. It comes before the
        // assertion on the wait, or a failed wait would leave a run of 100000 seconds behind.
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_TRUE(bothTried);
        // A game that had ended by itself could pass the wait above but not this.
        ASSERT_TRUE(WIFSIGNALED(status));
        offeredBeforeKill = refusing.offered();
    }

    AnalyticsCollector collector;
    const UploadSettings settings(collector.endpoint());
    const auto trace = dir.path() / "trace.jsonl";
    // A run that makes no events of its own: it only sends what the killed one left.
    const auto run =
        testing_support::runStackfort({"sim", "--level", "0", "--frames", "1", "--user-dir",
                                       userDir.string(), "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    std::map<std::string, json> byId;
    for (const json& e : collector.kept()) byId.emplace(e["id"].get<std::string>(), e);
    ASSERT_EQ(byId.size(), 2u);
    // A refused event must come back under the id it had before, or a collector could not spot the
    // repeat.
    for (const json& e : offeredBeforeKill) EXPECT_TRUE(byId.count(e["id"].get<std::string>()));
    std::map<std::int64_t, std::string> bySequence;
    for (const auto& [id, e] : byId) bySequence[e["seq"].get<std::int64_t>()] = e["event"];
    EXPECT_EQ(bySequence,
              (std::map<std::int64_t, std::string>{{1, "game_started"}, {2, "game_finished"}}));
    engine::AnalyticsQueue queue;
    std::string error;
    ASSERT_TRUE(queue.open(userDir / engine::AnalyticsQueue::kFileName, error)) << error;
    EXPECT_EQ(queue.pending(), 0);
    for (const auto& a : collector.authorizations()) EXPECT_EQ(a, "Bearer " + kKey);

    // The address and the key are secrets: not on the terminal, in the trace or the queue file.
    const std::string port = std::to_string(collector.port());
    // The write-ahead log is read too, since SQLite may hold recent rows there; a file that is
    // absent reads as empty.
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"stdout", run.out},
        {"stderr", run.err},
        {"trace", slurp(trace)},
        {"queue",
         slurp(userDir / engine::AnalyticsQueue::kFileName) + slurp(userDir / "analytics.db-wal")}};
    for (const auto& [name, text] : outputs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text.find(kKey), std::string::npos);
        EXPECT_EQ(text.find("127.0.0.1:" + port), std::string::npos);
    }
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A queue whose pages were damaged after it was written opens cleanly; the damage shows when the
// uploader reads it (alone, in a run that makes no events, or racing this run's own events). It is
// set aside once, said once, and the run goes on in a new queue and succeeds.
TEST(AnalyticsUploadTest, DamageTheUploaderMeetsIsSetAsideOnceWithoutFailingTheRun) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> delivered;
    };
    const std::string script = (testing_support::scenarioDir() / "start_then_win.json").string();
    const std::vector<Case> cases = {
        {"a run that makes no events", {"--frames", "1"}, {}},
        {"a run that starts and wins",
         {"--seconds", "3", "--input", script},
         {"game_started", "game_finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto userDir = dir.path() / "user";
        const auto file = testing_support::analyticsQueueWithDamagedPages(userDir);
        AnalyticsCollector collector;
        const UploadSettings settings(collector.endpoint());
        std::vector<std::string> args = {"sim", "--level", "0", "--user-dir", userDir.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = testing_support::runStackfort(args);

        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(occurrences(run.err, "\n"), 1u) << run.err;
        EXPECT_NE(run.err.find(file.string() + " was damaged; kept as " + file.string() +
                               ".damaged and a new queue started"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
        std::vector<std::string> delivered;
        for (const json& e : collector.kept()) delivered.push_back(e.value("event", ""));
        EXPECT_EQ(delivered, c.delivered);
        // The new queue is sound and holds nothing unsent.
        engine::AnalyticsQueue queue;
        std::string error;
        ASSERT_TRUE(queue.open(file, error)) << error;
        EXPECT_TRUE(queue.setAsideCopy().empty());
        EXPECT_EQ(queue.pending(), 0);
        EXPECT_FALSE(queue.damaged());
    }
}

TEST(AnalyticsUploadTest, AnUnsafeEndpointIsRefusedWithoutRepeatingIt) {
    const UploadSettings settings("http://collect.example.com/v1?token=s3cret");
    const auto run = testing_support::runStackfort({"sim", "--level", "0", "--frames", "1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("STACKFORT_ANALYTICS_ENDPOINT would send in the clear"),
              std::string::npos)
        << run.err;
    // The query token and the host are both searched for: the message may name the variable but
    // not quote its value.
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("example"), std::string::npos) << run.err;
}

}  // namespace
