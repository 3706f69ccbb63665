#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace testing_support {

// Records every log line for the life of the object.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& infos() const { return infos_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool hasError(const std::string& fragment) const;
    int countInfo(const std::string& exact) const;

  private:
    int handle_;
    std::vector<std::string> infos_, errors_;
};

// Records analytics events sent through the SDK facade.
class AnalyticsCapture {
  public:
    AnalyticsCapture();
    ~AnalyticsCapture();
    std::vector<nlohmann::json> events;
    int count(const std::string& eventName) const;

  private:
    int handle_;
};

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& text) const;
    void write(const std::string& relative, const nlohmann::json& j) const {
        write(relative, j.dump(2));
    }

  private:
    std::filesystem::path path_;
};

// Sets (or, given nothing, removes) an environment variable that the stackfort processes started
// meanwhile inherit; the old value comes back at the end.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs `count` frames of `dt`.
void runFrames(engine::World& world, int count, float dt = 1.f / 60.f);

struct ProcessResult {
    int exitCode;
    std::string out;
    std::string err;
};
// Runs the stackfort binary with arguments (no shell involved in argument splitting beyond
// quoting).
ProcessResult runStackfort(const std::vector<std::string>& args);
// Starts the stackfort binary with its output thrown away and returns at once: its pid, or -1.
pid_t startStackfort(const std::vector<std::string>& args);
// Runs any program found on PATH the same way.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args);

std::filesystem::path dataDir();
// How many levels the shipped build.json lists.
int levelCount();
// A whole file's text ("" when it cannot be read).
std::string slurp(const std::filesystem::path& p);
std::filesystem::path scenarioDir();

// `stackfort sim --scene` over a file of tests/scenarios, its dump and trace written into a
// folder of the run's own; `args` follow the scene on the command line.
struct ScenarioRun {
    ScenarioRun(const std::string& scenario, const std::vector<std::string>& args);
    // The dump as written: one frame, or an array of them with --dump-at.
    nlohmann::json dump() const;
    std::vector<std::string> traceLines() const;

    TempDir out;
    std::filesystem::path dumpFile = out.path() / "dump.json";
    std::filesystem::path traceFile = out.path() / "trace.jsonl";
    ProcessResult result;
};

// An analytics queue of many events in `folder` with every page but the first overwritten, as a
// bad stretch of disk would: open() reads only the first page (the schema), so the damage shows
// when the first read or write reaches the table. Its path.
std::filesystem::path analyticsQueueWithDamagedPages(const std::filesystem::path& folder);

}  // namespace testing_support
