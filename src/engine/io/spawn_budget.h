#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_module.h"

namespace engine {

class GameObject;
class World;

// How much one frame copies from each template, so a chain of copies that copy their template
// again as they start (one the load could not see) stops instead of filling memory: past
// kMaxObjectsPerFrame objects from one template in one frame, the copy is refused, that frame's
// copies of the template are switched off so that none copies any more, and the world is told the
// level cannot go on (a run stops there and fails).
class SpawnBudget final : public WorldModule {
  public:
    // Far above what any level copies in a frame (a few hundred at most), and low enough that a
    // runaway is stopped within a second even in a sanitizer build.
    static constexpr std::uint64_t kMaxObjectsPerFrame = 10'000;

    explicit SpawnBudget(World& world) : world_(world) {}
    static SpawnBudget& of(World& world);

    // Counts a copy of `objects` objects from `templ` (named `what`) in `frame`; throws, after
    // switching that frame's copies of it off, when the copy would pass the limit.
    void charge(const void* templ, std::uint64_t objects, const std::string& what, long frame);
    // The copy just made from `templ`, switched off should the template run away this frame.
    void made(const void* templ, GameObject& copy);

  private:
    struct Spent {
        std::uint64_t objects = 0;
        std::vector<Ref<GameObject>> copies;
    };
    World& world_;
    long frame_ = -2;
    std::unordered_map<const void*, Spent> spent_;
};

}  // namespace engine
