#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class GameObject;
struct ObjectTemplate;

// What the copies a component makes as it starts make in turn as they start, all within the frame
// they appear in, counted over the compiled templates before anything is copied. A file is
// refused when that never ends (a pickup whose model holds pickups of its own kind) or when one
// frame would make more objects than the run lets one frame copy, so what passes here also runs.
class SpawnChainCheck {
  public:
    // The problem of `component`, read from `pointer` of `file`, goes to `errors` once per place.
    void check(const Component& component, const std::string& file, const std::string& pointer,
               std::vector<std::string>& errors);

  private:
    struct Made {
        std::uint64_t objects = 0;
        bool endless = false;
        std::string cycle;  // "a.json → b.json → a.json" when endless
    };
    // One copy of `templ` and everything its copy makes as it starts.
    Made copyOf(const ObjectTemplate& templ);
    // The objects under `root` and what their components make as they start.
    Made hierarchy(const GameObject& root, const std::string& name);
    void add(Made& total, const Made& more) const;

    std::unordered_map<const GameObject*, Made> counted_;
    std::vector<std::pair<const GameObject*, std::string>> open_;  // being counted, outermost first
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
