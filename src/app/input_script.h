#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// A timed list of player actions for headless runs: clicks, invoked operations, field writes,
// time scale changes, held keys and stick pushes. Times are real seconds since start.
class InputScript {
  public:
    // Reads and checks the whole file; every problem is reported as FILE: /pointer: message.
    bool load(const std::string& path, std::vector<std::string>& errors);

    // Runs at the input stage of every frame.
    void apply(float realtime);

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

    std::vector<Entry> entries_;
    std::string file_;
    int failures_ = 0;
};

}  // namespace app
