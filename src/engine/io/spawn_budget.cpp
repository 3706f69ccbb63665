#include "engine/io/spawn_budget.h"

#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/problem_limit.h"

namespace engine {

namespace {
const ModuleRegistration budgetPerWorld("spawn budget", [](World& world) {
    return std::make_unique<SpawnBudget>(world);
});
}  // namespace

SpawnBudget& SpawnBudget::of(World& world) { return *world.module<SpawnBudget>(); }

bool SpawnBudget::charge(const void* templ, std::uint64_t objects, long frame) {
    // More templates than any level spawns from: copies of copies, each a new template. Emptied
    // now and then so the map does not grow with them for ever.
    constexpr std::size_t kKeptTemplates = 4096;
    if (frame != frame_) {
        copies_.clear();
        if (spent_.size() > kKeptTemplates) spent_.clear();
        frame_ = frame;
    }
    Spent& spent = spent_[templ];
    if (spent.frame != frame) spent = {frame, 0};
    if (spent.objects + objects > kMaxObjectsPerFrame) return false;
    spent.objects += objects;
    return true;
}

void SpawnBudget::refuse(const void* templ, const std::string& what) {
    // The copies of this frame are what would go on copying as they start.
    // By index: switching one off may run code that spawns and grows the list.
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        if (copies_[i].first != templ) continue;
        if (GameObject* o = copies_[i].second.get()) o->setActive(false);
    }
    std::erase_if(copies_, [templ](const auto& c) { return c.first == templ; });
    const std::string reason = "instantiate: " + what +
                               ": a runaway chain of copies: " + countText(spent_[templ].objects) +
                               " objects copied from it in frame " + std::to_string(frame_) +
                               ", and one frame may copy at most " +
                               countText(kMaxObjectsPerFrame) +
                               " from one template; its copies were switched off";
    world_.stopLevel(reason);
    throw std::runtime_error(reason);
}

void SpawnBudget::made(const void* templ, GameObject& copy) { copies_.emplace_back(templ, &copy); }

}  // namespace engine
