#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::slurp;
using testing_support::TempDir;

std::vector<std::string> startThenWin(const TempDir& dir) {
    return {"sim",
            "--level",
            "0",
            "--seconds",
            "3",
            "--input",
            (testing_support::scenarioDir() / "start_then_win.json").string(),
            "--user-dir",
            (dir.path() / "user").string()};
}

// Output that cannot be written ends the run with status 1 and one line saying which file.
TEST(DurableOutputTest, AFailedWriteIsOneLineOnStderrAndExitStatusOne) {
    TempDir dir;
    // A plain file where a folder is expected makes any path below it impossible to create,
    // whatever rights the user running the test has.
    dir.write("not-a-folder", std::string("x"));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--dump", "/dev/full"}, "stackfort: cannot write /dev/full: No space left on device"},
        {{"--trace", "/dev/full"}, "stackfort: cannot write /dev/full: No space left on device"},
        {{"--user-dir", (dir.path() / "not-a-folder/user").string()},
         "stackfort: cannot write " + (dir.path() / "not-a-folder/user/analytics.jsonl").string()},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(options[0]);
        std::vector<std::string> args = startThenWin(dir);
        // Appended last on purpose: the third case gives --user-dir a second time and counts on
        // the later value winning over the one from startThenWin.
        args.insert(args.end(), options.begin(), options.end());
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // The file is named once, however many writes failed.
        EXPECT_EQ(r.err.find(message), r.err.rfind(message)) << r.err;
        // The summary still reaches stdout, so a lost file costs the exit status but not the
        // result.
        EXPECT_EQ(json::parse(r.out)["result"], "won");
    }
}

TEST(DurableOutputTest, ADumpIsReplacedWholeOrLeftAsItWas) {
    TempDir dir;
    const auto dump = dir.path() / "dump.json";
    dir.write("dump.json", std::string("[\"previous\"]"));
    auto args = startThenWin(dir);
    args.insert(args.end(), {"--dump", dump.string()});
    // Whatever stops the new dump from being written in full (here a 64 KB file size limit, as a
    // full disk would) leaves the previous one, and no temporary beside it.
    std::string limited = "ulimit -f 128; trap '' XFSZ; exec \"$0\" \"$@\"";
    std::vector<std::string> shellArgs = {"-c", limited, STACKFORT_BINARY};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    const auto blocked = testing_support::runProgram("sh", shellArgs);
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find("stackfort: cannot write " + dump.string()), std::string::npos)
        << blocked.err;
    EXPECT_EQ(slurp(dump), "[\"previous\"]");

    const auto written = runStackfort(args);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(json::parse(slurp(dump))[0]["frame"], 180);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("dump.json.tmp"), std::string::npos)
            << entry.path();
}

// A queue damaged in a page that opening does not read: the first event that reaches it sets the
// file aside, says so once, and the run goes on as if nothing had happened.
TEST(DurableOutputTest, AQueueDamagedInsideIsSetAsideOnceAndTheRunIsUnaffected) {
    TempDir dir;
    testing_support::analyticsQueueWithDamagedPages(dir.path() / "user");
    const auto r = runStackfort(startThenWin(dir));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["result"], "won");
    const std::string line = "analytics.db was damaged; kept as ";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line), r.err.rfind(line)) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "user" / "analytics.db.damaged"));
}

// Dumps go to the file as they are taken: a run killed after its first dump has left a list of
// that dump, whole, and one that ends writes the same text as a list written at once.
TEST(DurableOutputTest, DumpsTakenBeforeAKillAreKeptWhole) {
    TempDir dir;
    const auto dump = dir.path() / "dump.json";
    const pid_t pid = testing_support::startStackfort(
        {"sim", "--level", "0", "--bot", "--frames", "4000000", "--dump-at", "3,3999999", "--dump",
         dump.string(), "--user-dir", (dir.path() / "user").string()});
    ASSERT_GT(pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(dump) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const json kept = json::parse(slurp(dump), nullptr, false);
    ASSERT_TRUE(kept.is_array()) << slurp(dump).substr(0, 500);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["frame"], 3);
    EXPECT_FALSE(kept[0]["objects"].empty());

    const auto whole = dir.path() / "whole.json";
    ASSERT_EQ(runStackfort({"sim", "--level", "0", "--frames", "30", "--dump-at", "0,10,29",
                            "--dump", whole.string(), "--user-dir", (dir.path() / "user").string()})
                  .exitCode,
              0);
    const json list = json::parse(slurp(whole));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(slurp(whole), list.dump(1) + "\n");
}

}  // namespace
