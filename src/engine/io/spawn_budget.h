#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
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

    // Counts a copy of `objects` objects from `templ` in `frame`; false, counting nothing, when
    // the copy would pass the limit (the caller then refuses it).
    bool charge(const void* templ, std::uint64_t objects, long frame);
    // Switches off this frame's copies of `templ` (named `what`), tells the world and throws.
    [[noreturn]] void refuse(const void* templ, const std::string& what);
    // The copy just made from `templ`, switched off should the template run away this frame.
    void made(const void* templ, GameObject& copy);

  private:
    struct Spent {
        long frame = std::numeric_limits<long>::min();
        std::uint64_t objects = 0;
    };
    World& world_;
    long frame_ = -2;
    // A template's entry is kept from frame to frame and reset when met in a new one, so a warm
    // frame's spawns find their map nodes instead of making them; the frame's copies go in one
    // list that keeps its room.
    std::unordered_map<const void*, Spent> spent_;
    std::vector<std::pair<const void*, Ref<GameObject>>> copies_;
};

}  // namespace engine
