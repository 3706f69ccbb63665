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

  private:
    struct Entry {
        float at = 0.f;
        float until = -1.f;
        std::string kind;
        nlohmann::json body;
        bool fired = false;
        bool released = false;
    };
    void fire(Entry& e);
    void release(Entry& e);

    std::vector<Entry> entries_;
    std::string file_;
};

}  // namespace app
