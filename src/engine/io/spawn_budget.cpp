#include "engine/io/spawn_budget.h"

#include <stdexcept>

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

void SpawnBudget::charge(const void* templ, std::uint64_t objects, const std::string& what,
                         long frame) {
    if (frame != frame_) {
        spent_.clear();
        frame_ = frame;
    }
    Spent& s = spent_[templ];
    if (s.objects + objects <= kMaxObjectsPerFrame) {
        s.objects += objects;
        return;
    }
    // The copies of this frame are what would go on copying as they start.
    for (Ref<GameObject>& copy : s.copies)
        if (GameObject* o = copy.get()) o->setActive(false);
    s.copies.clear();
    const std::string reason =
        "instantiate: " + what + ": a runaway chain of copies: " + countText(s.objects) +
        " objects copied from it in frame " + std::to_string(frame) +
        ", and one frame may copy at most " + countText(kMaxObjectsPerFrame) +
        " from one template; its copies were switched off";
    world_.stopLevel(reason);
    throw std::runtime_error(reason);
}

void SpawnBudget::made(const void* templ, GameObject& copy) {
    spent_[templ].copies.emplace_back(&copy);
}

}  // namespace engine
