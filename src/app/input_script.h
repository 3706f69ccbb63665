#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/path_lookup.h"
#include "app/recorded_run.h"
#include "engine/platform/input_event.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace app {

class InputRecorder;

// A timed list of player actions for headless runs: clicks, invoked operations, field writes,
// time scale changes, held keys, stick pushes and finger drags. Times are real seconds since
// start. A recording also says how its run began and how long each frame took.
class InputScript {
  public:
    // Reads and checks the whole file; every problem is reported as FILE: /pointer: message.
    bool load(const std::string& path, std::vector<std::string>& errors);

    // The run the file was recorded in, as far as it says.
    const RecordedRun& recorded() const { return recorded_; }

    // Runs at the input stage of every frame; looks only at the events due and those held.
    void apply(float realtime);
    // The pointer events the drags made since the last clear, positioned in 0..1 of the screen
    // (normalizedX/Y) for whoever knows the screen's size to place them.
    std::vector<engine::InputEvent>& pointerEvents() { return pointerEvents_; }

    // Events that could not be carried out; each was reported on stderr and in the log as it
    // failed, and the run should end as a failure.
    int failures() const { return failures_; }

    // Calls, field writes and time scale changes reach the game through no input it has: when
    // the run is recorded, they are copied into the recording as they fire.
    void copyInto(InputRecorder* recorder) { recorder_ = recorder; }

  private:
    struct Entry {
        std::size_t index = 0;
        float at = 0.f;
        float until = -1.f;
        std::string kind;
        nlohmann::json body;
        // Read from the body once: the stick's push, or a drag's start and end.
        glm::vec2 from{0.f}, to{0.f};
        bool held = false;
        bool fired = false;
        bool released = false;
    };
    // Runs one event due or held this frame.
    void step(Entry& e, float realtime);
    void fire(Entry& e);
    void release(Entry& e);
    void fail(const Entry& e, const std::string& what);
    // A drag's finger `along` the way from its start (0) to its end (1).
    void pointer(const Entry& e, engine::InputEvent::Type type, float along);
    engine::GameObject* objectAt(const std::string& path);
    engine::Component* componentAt(const nlohmann::json& body, std::string& why);
    std::string missingObject(const std::string& path);

    std::vector<Entry> entries_;  // in file order
    // Positions in entries_ by time; `next_` is the first not yet due.
    std::vector<std::size_t> byTime_;
    std::size_t next_ = 0;
    // Positions of fired events still held, in file order; and this frame's work list.
    std::vector<std::size_t> holding_, work_;
    PathLookup paths_;
    std::vector<engine::InputEvent> pointerEvents_;
    std::string file_;
    RecordedRun recorded_;
    int failures_ = 0;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace app
