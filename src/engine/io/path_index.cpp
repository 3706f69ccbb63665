/*
 * Answers lookups by sibling name from a table built for each parent on first use, and follows
 * parsed path steps through those tables. Every lookup goes through childrenOf(), which fills an
 * entry once and returns it as it is afterwards, so objects added, renamed or destroyed later go
 * unnoticed. match() descends one level per step; indexedPath() climbs from an object to its root
 * over the same tables.
 */
#include "engine/io/path_index.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/io/problem_limit.h"

namespace engine {

const PathIndex::Children& PathIndex::childrenOf(const Transform* parent) const {
    auto [it, inserted] = parents_.try_emplace(parent);
    if (!inserted) return it->second;
    Children& c = it->second;
    auto add = [&c](Transform* t) {
        const GameObject& o = t->gameObject();
        // Objects waiting for destruction are left out, so they neither match nor shift the
        // indices of live siblings.
        if (o.isDestroyPending()) return;
        auto& same = c.byName[o.name];
        if (same.empty()) c.names.push_back(o.name);
        same.push_back(t);
    };
    if (parent)
        for (Transform* t : parent->children()) add(t);
    else
        for (GameObject* r : scene_.roots()) add(&r->transform());
    return c;
}

const std::vector<Transform*>& PathIndex::named(const Transform* parent,
                                                const std::string& name) const {
    static const std::vector<Transform*> none;
    const Children& c = childrenOf(parent);
    const auto it = c.byName.find(name);
    return it == c.byName.end() ? none : it->second;
}

const std::vector<std::string>& PathIndex::names(const Transform* parent) const {
    return childrenOf(parent).names;
}

std::string PathIndex::indexedPath(const Transform& object) const {
    std::string path;
    for (const Transform* t = &object; t; t = t->parent()) {
        const std::string& name = t->gameObject().name;
        const std::vector<Transform*>& same = named(t->parent(), name);
        const auto at = std::find(same.begin(), same.end(), t);
        // The path grows from the leaf upwards, with an index only where siblings share the name.
        path = "/" +
               (same.size() > 1 ? name + "[" + std::to_string(at - same.begin()) + "]" : name) +
               path;
    }
    return path;
}

std::string PathIndex::list(const std::vector<GameObject*>& objects) const {
    constexpr std::size_t kListed = 5;
    std::string out;
    for (std::size_t i = 0; i < objects.size() && i < kListed; ++i)
        out += (out.empty() ? "" : ", ") + indexedPath(objects[i]->transform());
    if (objects.size() > kListed) out += " and " + countText(objects.size() - kListed) + " more";
    return out;
}

void PathIndex::match(const Transform* parent, const std::vector<PathStep>& steps,
                      std::size_t first, std::vector<GameObject*>& out) const {
    // An empty path matches nothing, not `parent` itself.
    if (first >= steps.size()) return;
    const PathStep& step = steps[first];
    // The recursion below may add parents to the map while this reference is in use; an
    // unordered_map keeps its elements in place when it grows.
    const std::vector<Transform*>& same = named(parent, step.name);
    auto follow = [&](Transform* t) {
        if (first + 1 == steps.size())
            out.push_back(&t->gameObject());
        else
            match(t, steps, first + 1, out);
    };
    if (step.index) {
        // An index past the last namesake matches nothing.
        if (*step.index < same.size()) follow(same[*step.index]);
        return;
    }
    for (Transform* t : same) follow(t);
}

}  // namespace engine
