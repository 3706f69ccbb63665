/*
 * Backs the game tests with listeners that record log lines and analytics events, throwaway
 * folders, and ways to run the stackfort binary and read back what it wrote. Each capture
 * registers a listener when built and removes it when destroyed, so it sees just what happens in
 * between. Child processes inherit this program's environment, which is pointed at private data
 * and cache folders during static initialization. A scenario run joins these pieces: its command
 * line names files in its own temporary folder, which are parsed on request.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/analytics/analytics_queue.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/platform/user_data.h"

extern char** environ;

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::setEchoToStderr(false);
    // The listener holds a raw this, so the destructor must unregister it. Every severity other
    // than Error lands in infos_.
    handle_ = engine::Log::addListener([this](engine::LogSeverity s, std::string_view text) {
        (s == engine::LogSeverity::Error ? errors_ : infos_).emplace_back(text);
    });
}

LogCapture::~LogCapture() { engine::Log::removeListener(handle_); }

bool LogCapture::hasError(const std::string& fragment) const {
    for (auto& e : errors_)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::countInfo(const std::string& exact) const {
    int n = 0;
    for (auto& i : infos_) n += i == exact ? 1 : 0;
    return n;
}

AnalyticsCapture::AnalyticsCapture() {
    // Static, so one folder serves all captures and lasts until the program exits; the user data
    // directory still points there after a capture ends.
    static TempDir userDir;  // keep analytics files out of the real user folder
    engine::UserData::setDirectory(userDir.path());
    handle_ =
        engine::AnalyticsSdk::addListener([this](const nlohmann::json& e) { events.push_back(e); });
}

AnalyticsCapture::~AnalyticsCapture() { engine::AnalyticsSdk::removeListener(handle_); }

int AnalyticsCapture::count(const std::string& eventName) const {
    int n = 0;
    // An event without an "event" key counts as having an empty name.
    for (auto& e : events) n += e.value("event", "") == eventName ? 1 : 0;
    return n;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("stackfort-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed deletion here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // caller reads the file.
    std::ofstream(file) << text;
}

namespace {
// Whatever a test wins, saves or caches (progress, analytics, navigation bakes) goes to folders of
// the test program's own, never the developer's; the stackfort processes a test starts inherit
// them.
struct PrivateUserData {
    TempDir home, cache;
    PrivateUserData() {
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    }
};
const PrivateUserData privateUserData;
}  // namespace

void runFrames(engine::World& world, int count, float dt) {
    for (int i = 0; i < count; ++i) world.frame(dt);
}

namespace {
std::string quote(const std::string& s) {
    // A single quote cannot appear inside a single-quoted shell word, so each one closes the word,
    // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ProcessResult runStackfort(const std::vector<std::string>& args) {
    return runProgram(STACKFORT_BINARY, args);
}

pid_t startStackfort(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {STACKFORT_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These pointers borrow the strings' own storage, so argv must not change from here until the
    // spawn. The list has to end in a null pointer.
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno, and any nonzero value becomes
    // -1. On success the child is still running, and the caller has to wait for it.
    const int failed =
        posix_spawn(&pid, STACKFORT_BINARY, &quiet, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    TempDir io;
    std::string cmd = quote(program);
    for (auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote((io.path() / "out").string()) + " 2>" + quote((io.path() / "err").string());
    const int status = std::system(cmd.c_str());
    // Braced initializers are evaluated left to right and both files are read before io deletes
    // its folder. A program the shell cannot find gives exit code 127.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(io.path() / "out"),
            slurp(io.path() / "err")};
}

std::filesystem::path analyticsQueueWithDamagedPages(const std::filesystem::path& folder) {
    const auto file = folder / engine::AnalyticsQueue::kFileName;
    {
        engine::AnalyticsQueue queue;
        std::string error;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(queue.open(file, error)) << error;
        // The padding alone is 600 * 200 = 120,000 bytes, about 29 pages of 4096, so plenty lies
        // beyond the first page.
        for (int i = 0; i < 600; ++i)
            EXPECT_TRUE(queue.push({{"event", "e"}, {"pad", std::string(200, 'p')}}, error));
    }  // closing folds the write-ahead log into the file
    const auto pages = std::filesystem::file_size(file) / 4096;
    // Opening for both reading and writing keeps the existing contents; out alone would truncate
    // the file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(4096, '\x5a');
    // Starts at 1 to spare the first page: in a 40,960-byte file, pages 1 to 9 are overwritten,
    // from byte 4096 on.
    for (std::uintmax_t page = 1; page < pages; ++page) {
        f.seekp(static_cast<std::streamoff>(page * 4096));
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    return file;
}

std::filesystem::path dataDir() { return STACKFORT_DATA_DIR; }

int levelCount() {
    std::ifstream in(dataDir() / "build.json");
    return static_cast<int>(nlohmann::json::parse(in)["scenes"].size());
}
std::filesystem::path scenarioDir() {
    return std::filesystem::path(STACKFORT_TEST_DIR) / "scenarios";
}

ScenarioRun::ScenarioRun(const std::string& scenario, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"sim", "--scene", (scenarioDir() / scenario).string()};
    all.insert(all.end(), args.begin(), args.end());
    // Both paths come from members initialized after the folder they lie in, so they are ready
    // before this body runs.
    all.insert(all.end(), {"--dump", dumpFile.string(), "--trace", traceFile.string()});
    result = runStackfort(all);
}

nlohmann::json ScenarioRun::dump() const {
    std::ifstream in(dumpFile);
    // Throws a parse error if the run left no dump, so check the result first when a run may fail.
    return nlohmann::json::parse(in);
}

std::vector<std::string> ScenarioRun::traceLines() const {
    std::vector<std::string> lines;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
