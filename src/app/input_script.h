#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"

namespace app {

// A timed list of player actions for headless runs: clicks, invoked operations, field writes,
// time scale changes, held keys, stick pushes and finger drags. Times are real seconds since
// start.
class InputScript {
  public:
    // Reads and checks the whole file; every problem is reported as FILE: /pointer: message.
    bool load(const std::string& path, std::vector<std::string>& errors);

    // Runs at the input stage of every frame.
    void apply(float realtime);
    // The pointer events the drags made since the last call, positioned in 0..1 of the screen
    // (normalizedX/Y) for whoever knows the screen's size to place them.
    std::vector<engine::InputEvent> takePointerEvents();

    // Events that could not be carried out; each was reported on stderr and in the log as it
    // failed, and the run should end as a failure.
    int failures() const { return failures_; }

  private:
    struct Entry {
        std::size_t index = 0;
        float at = 0.f;
        float until = -1.f;
        std::string kind;
        nlohmann::json body;
        bool fired = false;
        bool released = false;
    };
    void fire(Entry& e);
    void release(Entry& e);
    void fail(const Entry& e, const std::string& what);
    // A drag's finger `along` the way from its start (0) to its end (1).
    void pointer(const Entry& e, engine::InputEvent::Type type, float along);

    std::vector<Entry> entries_;
    std::vector<engine::InputEvent> pointerEvents_;
    std::string file_;
    int failures_ = 0;
};

}  // namespace app
