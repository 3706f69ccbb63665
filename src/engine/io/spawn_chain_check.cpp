/*
 * Counts the objects a component's start would create by following templates into the templates
 * their own components copy. The walk is a depth-first recursion between copyOf and hierarchy: a
 * stack of open roots reveals a cycle, and finished totals are kept by root for later checks. The
 * totals are keyed by address, so they hold only while those objects stay alive and unchanged.
 */
#include "engine/io/spawn_chain_check.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/prefab.h"
#include "engine/io/prefab_template.h"
#include "engine/io/problem_limit.h"
#include "engine/io/spawn_budget.h"
#include "engine/io/start_spawns.h"

namespace engine {

// Sums stop at the largest 64-bit value instead of wrapping to a small number that would pass the
// limit. The first cycle found is the one kept for the message.
void SpawnChainCheck::add(Made& total, const Made& more) const {
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - total.objects;
    total.objects = more.objects > room ? std::numeric_limits<std::uint64_t>::max()
                                        : total.objects + more.objects;
    if (more.endless && !total.endless) {
        total.endless = true;
        total.cycle = more.cycle;
    }
}

SpawnChainCheck::Made SpawnChainCheck::copyOf(const ObjectTemplate& templ) {
    if (templ.prefab) {
        const PrefabTemplate* compiled = templ.prefab->compiled.get();
        // A prefab that did not compile is reported by its own load.
        if (!compiled || !compiled->root()) return {};
        return hierarchy(*compiled->root(), templ.prefab->assetPath());
    }
    if (const GameObject* object = templ.object.get()) return hierarchy(*object, object->path());
    return {};
}

// Each finished root is walked once but added for every copy. If A copies B twice, B copies C
// twice and each is one object, C is 1, B is 1 + 2 * 1 = 3 and A is 1 + 2 * 3 = 7.
SpawnChainCheck::Made SpawnChainCheck::hierarchy(const GameObject& root, const std::string& name) {
    if (auto done = counted_.find(&root); done != counted_.end()) return done->second;
    const auto again = std::find_if(open_.begin(), open_.end(),
                                    [&](const auto& entry) { return entry.first == &root; });
    // Meeting a root still being counted closes a cycle. The names run from its first appearance,
    // so with x, a, b open and a met again, the text is "a → b → a" without x.
    if (again != open_.end()) {
        Made endless{0, true, ""};
        for (auto it = again; it != open_.end(); ++it) endless.cycle += it->second + " \u2192 ";
        endless.cycle += name;
        return endless;
    }
    open_.emplace_back(&root, name);
    Made total;
    std::vector<const GameObject*> pending = {&root};
    std::vector<const ObjectTemplate*> spawns;
    while (!pending.empty()) {
        const GameObject& o = *pending.back();
        pending.pop_back();
        add(total, {1, false, ""});
        for (const auto& c : o.components()) {
            spawns.clear();
            StartSpawns::list(*c, spawns);
            for (const ObjectTemplate* t : spawns) add(total, copyOf(*t));
        }
        // Children count whether active or not.
        for (const Transform* child : o.transform().children())
            pending.push_back(&child->gameObject());
    }
    // Popped before returning, so a template copied twice side by side is not taken for a cycle.
    open_.pop_back();
    counted_[&root] = total;
    return total;
}

void SpawnChainCheck::check(const Component& component, const std::string& file,
                            const std::string& pointer, std::vector<std::string>& errors) {
    std::vector<const ObjectTemplate*> spawns;
    StartSpawns::list(component, spawns);
    if (spawns.empty()) return;
    Made total;
    for (const ObjectTemplate* t : spawns) add(total, copyOf(*t));
    std::string problem;
    // Tested before the count, which means little for a cycle because the closing step adds 0
    // objects.
    if (total.endless)
        problem =
            "the copies it makes as it starts never stop making more, each frame: " + total.cycle +
            " \u2192 ...";
    else if (total.objects > SpawnBudget::kMaxObjectsPerFrame)
        problem = "as it starts it would make " + countText(total.objects) +
                  " objects in one frame with the copies they make in turn";
    else
        return;
    const std::string line =
        file + ": " + pointer + ": " + problem + "; one frame may make at most " +
        countText(SpawnBudget::kMaxObjectsPerFrame) + " objects from one template";
    if (reported_.insert(line).second) errors.push_back(line);
}

}  // namespace engine
