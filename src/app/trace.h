#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/append_file.h"

namespace engine {
class World;
}

namespace app {

// The run's event record: log lines, analytics events and scene loads as JSON lines, each
// stamped with frame and clocks. Also tells the runner when a --stop-on event was seen.
class Trace {
  public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::string& path, std::string& error);
    // What --stop-on may name: the record types and the analytics event names.
    static const std::vector<std::string>& eventTypes();
    void setStopOn(std::string eventType) { stopOn_ = std::move(eventType); }
    bool stopRequested() const { return stopRequested_; }

    void record(nlohmann::json event);
    // Records the running scene, and every scene the world loads after it.
    void followScenes(engine::World& world);

  private:
    engine::AppendFile out_;
    std::string path_;
    std::string stopOn_;
    bool stopRequested_ = false;
    int logHandle_ = 0;
    int analyticsHandle_ = 0;
};

}  // namespace app
