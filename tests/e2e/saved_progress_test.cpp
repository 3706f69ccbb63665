#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "game/core/progress.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::runStackfort;
using testing_support::slurp;
using testing_support::TempDir;

std::vector<json> traceOf(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// The build index of the first scene a run loaded, from its trace.
int firstLevel(const fs::path& trace) {
    for (const json& e : traceOf(trace))
        if (e["type"] == "scene_loaded") return e["buildIndex"];
    return -2;
}

struct SavedProgressTest : ::testing::Test {
    TempDir user, out;
    fs::path progress() const { return user.path() / game::Progress::kFileName; }
    fs::path trace() const { return out.path() / "trace.jsonl"; }
    // A short run of `start` (--level N, --continue ...) that writes its trace.
    testing_support::ProcessResult run(std::vector<std::string> start,
                                       const std::string& script = "") {
        std::vector<std::string> args = {"sim",           "--seconds",          "3",
                                         "--user-dir",    user.path().string(), "--trace",
                                         trace().string()};
        args.insert(args.end(), start.begin(), start.end());
        if (!script.empty())
            args.insert(args.end(),
                        {"--input", (testing_support::scenarioDir() / script).string()});
        return runStackfort(args);
    }
};

TEST_F(SavedProgressTest, AWinIsSavedAndTheNextRunContinuesThereUnlessToldALevel) {
    ASSERT_EQ(run({"--level", "0"}, "start_then_win.json").exitCode, 0);
    const json saved = json::parse(slurp(progress()));
    EXPECT_EQ(saved["level"], 1);
    EXPECT_EQ(saved["sound"], true);

    ASSERT_EQ(run({"--continue"}).exitCode, 0);
    EXPECT_EQ(firstLevel(trace()), 1);
    ASSERT_EQ(run({"--continue", "--level", "2"}).exitCode, 0);
    EXPECT_EQ(firstLevel(trace()), 2);
    // Without --continue a run starts where it is told, and a run without --user-dir has a
    // fresh folder of its own.
    ASSERT_EQ(runStackfort({"sim", "--continue", "--seconds", "0.1", "--trace", trace().string()})
                  .exitCode,
              0);
    EXPECT_EQ(firstLevel(trace()), 0);
}

TEST_F(SavedProgressTest, ADamagedOrStaleFileStartsAtLevelZeroWithOneLogLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"level\": 1", "is damaged"},
        {"{\"level\": 57}", "The saved level 57 is not in build.json"},
    };
    for (const auto& [text, said] : cases) {
        std::ofstream(progress()) << text;
        const auto r = run({"--continue"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(firstLevel(trace()), 0) << text;
        int lines = 0;
        for (const json& e : traceOf(trace()))
            lines += e["type"] == "log" &&
                     e["text"].get<std::string>().find("level 0") != std::string::npos;
        EXPECT_EQ(lines, 1) << text;
        EXPECT_NE(slurp(trace()).find(said), std::string::npos) << text;
    }
}

// Runs that save again and again (win, next level, win ...) killed at random moments: the file
// is always one whole save or another, never a torn one.
TEST_F(SavedProgressTest, AKillAtAnyMomentLeavesTheFileWhole) {
    json events = json::array();
    for (int i = 0; i < 60; ++i) {
        events.push_back(
            {{"at", 0.1 * i},
             {"invoke",
              {{"ref", "/Managers"}, {"component", "GameManager"}, {"method", "WinGame"}}}});
        events.push_back(
            {{"at", 0.1 * i + 0.05},
             {"invoke",
              {{"ref", "/Managers"}, {"component", "LevelManager"}, {"method", "loadNextLevel"}}}});
    }
    out.write("saves.json", json{{"events", events}});
    const std::string script = (out.path() / "saves.json").string();
    const std::vector<std::string> args = {
        "sim",        "--level",           "0", "--dt", "0.05", "--seconds", "6", "--input", script,
        "--user-dir", user.path().string()};
    // A first save to keep: from then on every killed run has a whole file to lose.
    std::vector<std::string> once = args;
    once[6] = "0.1";
    ASSERT_EQ(runStackfort(once).exitCode, 0);
    auto inode = [&] {
        struct stat info {};
        return ::stat(progress().c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> killAfterMs(0, 150);
    for (int i = 0; i < 50; ++i) {
        const ino_t before = inode();
        const pid_t pid = testing_support::startStackfort(args);
        ASSERT_GT(pid, 0);
        // Each save puts a new file in place: once this run has saved, it goes on saving every
        // other frame, and the kill comes somewhere among those saves.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (inode() == before && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_NE(inode(), before) << "run " << i << " never saved";
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        game::Progress p;
        std::string error;
        ASSERT_TRUE(game::Progress::fromJson(slurp(progress()), p, error))
            << "run " << i << ": " << error << ": " << slurp(progress());
    }
}

}  // namespace
