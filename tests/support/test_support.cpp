#include "support/test_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/analytics/analytics_sdk.h"
#include "engine/platform/user_data.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::setEchoToStderr(false);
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
    static TempDir userDir;  // keep analytics files out of the real user folder
    engine::UserData::setDirectory(userDir.path());
    handle_ =
        engine::AnalyticsSdk::addListener([this](const nlohmann::json& e) { events.push_back(e); });
}

AnalyticsCapture::~AnalyticsCapture() { engine::AnalyticsSdk::removeListener(handle_); }

int AnalyticsCapture::count(const std::string& eventName) const {
    int n = 0;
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
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void runFrames(engine::World& world, int count, float dt) {
    for (int i = 0; i < count; ++i) world.frame(dt);
}

namespace {
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

ProcessResult runStackfort(const std::vector<std::string>& args) {
    return runProgram(STACKFORT_BINARY, args);
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    TempDir io;
    std::string cmd = quote(program);
    for (auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote((io.path() / "out").string()) + " 2>" + quote((io.path() / "err").string());
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(io.path() / "out"),
            slurp(io.path() / "err")};
}

std::filesystem::path dataDir() { return STACKFORT_DATA_DIR; }
std::filesystem::path scenarioDir() {
    return std::filesystem::path(STACKFORT_TEST_DIR) / "scenarios";
}

}  // namespace testing_support
