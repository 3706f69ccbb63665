#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// The stackfort binary run without a display, its stdout and stderr read line by line as they
// come, so a test can edit files while it watches them.
class WatchedRun {
  public:
    WatchedRun(std::vector<std::string> args, const std::filesystem::path& tmp) {
        int fds[2];
        // On failure pid_ and fd_ stay -1, which the destructor takes as nothing to clean up.
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Both streams go into one pipe, so messages from stderr and stdout arrive in the
            // order they were written and one reader sees them all.
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("TMPDIR", tmp.c_str(), 1);
            // argv points into the strings of args, which was taken by value and stays alive until
            // execv replaces the process.
            std::vector<char*> argv{const_cast<char*>(STACKFORT_BINARY)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(STACKFORT_BINARY, argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and stream flushing that
            // the child copied from the test process.
            _exit(127);
        }
        // The parent must give up its write end, or read would never report end of file after the
        // child exits.
        close(fds[1]);
        fd_ = fds[0];
    }
    ~WatchedRun() {
        // After interrupt() pid_ is -1, and kill with -1 would signal every process the user may
        // signal, so the check matters.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    // Every line up to and including the first that holds `text`; empty when none comes in time.
    std::vector<std::string> linesUntil(const std::string& text) {
        std::vector<std::string> lines;
        // One deadline covers the whole call; lines that keep coming without the text do not
        // extend it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            // Whole lines are taken out of the buffer first, as an earlier read may already have
            // brought the wanted one. An unfinished line stays until the rest arrives.
            for (auto nl = buffer_.find('\n'); nl != std::string::npos; nl = buffer_.find('\n')) {
                lines.push_back(buffer_.substr(0, nl));
                buffer_.erase(0, nl + 1);
                if (lines.back().find(text) != std::string::npos) return lines;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            // Time running out and a failed poll both give an empty result, and the lines gathered
            // so far are dropped.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Interrupts the run as Ctrl-C would and returns its exit status.
    int interrupt() {
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
        // The process has been reaped, so its number may be reused; forgetting it keeps the
        // destructor from signalling a stranger.
        pid_ = -1;
        // Death by signal counts as -1, so a process that SIGINT simply kills cannot pass for a
        // clean exit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

// A misspelt componentType gives a scene that is valid JSON yet cannot be loaded.
json sceneWith(const std::string& objectName, const std::string& componentType = "Camera") {
    return {
        {"name", "Sketch"},
        {"objects",
         {{{"name", "Eye"}, {"components", {{{"type", componentType}}}}}, {{"name", objectName}}}}};
}

// Editors save within the same second; each save must still count as a change.
void saveLater(const TempDir& dir, const json& scene, int seconds) {
    dir.write("sketch.json", scene);
    const auto file = dir.path() / "sketch.json";
    // Moves the time stamp ahead of the actual save. The calls use 0, 1 and 2 seconds, so each
    // version is newer than the last even on a clock that counts whole seconds.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
}

TEST(HeadlessWatchTest, PlayWatchWithoutADisplayReloadsEditsAndReportsABrokenOne) {
    TempDir data, tmp;
    data.write("build.json", json{{"scenes", json::array()}});
    saveLater(data, sceneWith("Tree"), 0);
    const std::string scene = (data.path() / "sketch.json").string();
    WatchedRun run(
        {"play", "--data", data.path().string(), "--scene", scene, "--seconds", "1", "--watch"},
        tmp.path());

    auto lines = run.linesUntil("for changes");
    ASSERT_GE(lines.size(), 3u) << "the first round never ended";
    EXPECT_EQ(lines.front(), "No display: playing " + scene + " headless with the bot.");
    EXPECT_EQ(lines[1].rfind("version 1      0.0 s  level -1 (Sketch)", 0), 0u) << lines[1];
    const json first = json::parse(lines[lines.size() - 2]);
    EXPECT_EQ(first["result"], "running");
    EXPECT_EQ(first["version"], 1);

    saveLater(data, sceneWith("Rock", "Camra"), 1);
    lines = run.linesUntil("Reload failed");
    ASSERT_GE(lines.size(), 2u) << "a broken edit went unreported";
    EXPECT_NE(lines[lines.size() - 2].find("unknown component type \"Camra\""), std::string::npos)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "Reload failed: keeping the previous version.");

    saveLater(data, sceneWith("Rock"), 2);
    lines = run.linesUntil("for changes");
    ASSERT_GE(lines.size(), 3u) << "a good edit was not played";
    // The failed edit was no version; the one that loaded is the second, timed from its start.
    EXPECT_EQ(lines.front(), "Reloaded " + scene + ": version 2");
    EXPECT_EQ(lines[1].rfind("version 2      0.0 s  level -1 (Sketch)", 0), 0u) << lines[1];
    const json second = json::parse(lines[lines.size() - 2]);
    EXPECT_EQ(second["result"], "running");
    EXPECT_EQ(second["version"], 2);
    // A round of --seconds 1 from its own start, not the time since the run began (the very first
    // frame of a run is at time 0, so a later version's round is one frame longer).
    EXPECT_EQ(second["frames"], first["frames"]);
    for (const char* key : {"gameTime", "realTime", "levelTime"})
        EXPECT_NEAR(second[key].get<double>(), 1.0, 1.0 / 60 + 1e-3) << key;

    EXPECT_EQ(run.interrupt(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the interrupted run left files behind";
}

// A recording holds the inputs, not the files: a play recorded while its level is reloaded says
// at the reload that its replay will not play the versions it went through. A failed edit, which
// keeps the running version, says nothing of it.
TEST(HeadlessWatchTest, ARecordedPlaySaysAtAReloadThatItsRecordingDoesNotHoldIt) {
    TempDir data, tmp, out;
    data.write("build.json", json{{"scenes", json::array()}});
    saveLater(data, sceneWith("Tree"), 0);
    const std::string scene = (data.path() / "sketch.json").string();
    const std::string recording = (out.path() / "recording.json").string();
    WatchedRun run({"play", "--data", data.path().string(), "--scene", scene, "--seconds", "1",
                    "--watch", "--record", recording},
                   tmp.path());
    ASSERT_FALSE(run.linesUntil("for changes").empty()) << "the first round never ended";

    saveLater(data, sceneWith("Rock", "Camra"), 1);
    auto lines = run.linesUntil("Reload failed");
    ASSERT_FALSE(lines.empty()) << "a broken edit went unreported";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("does not hold reloads"), std::string::npos) << line;

    saveLater(data, sceneWith("Rock"), 2);
    lines = run.linesUntil("does not hold reloads");
    ASSERT_GE(lines.size(), 2u) << "the reload went by without a word of the recording";
    EXPECT_EQ(lines[lines.size() - 2], "Reloaded " + scene + ": version 2");
    EXPECT_EQ(lines.back(),
              "stackfort play: the recording does not hold reloads: sim --input " + recording +
                  " plays the level's files as they are when it runs, from the start, not the "
                  "versions played here");
    EXPECT_EQ(run.interrupt(), 0);
    EXPECT_TRUE(std::filesystem::exists(recording)) << "the recording was not written";
}

}  // namespace
