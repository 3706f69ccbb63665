/*
 * Turns the references and asset paths read from a file into objects and shared assets, reporting
 * a problem and giving null when it cannot. A reference is checked for shape first, then its path
 * is split into steps and matched through a path index, where exactly one match counts as success.
 * When nothing matches, a second walk goes down level by level to find the step where the path
 * stops. Targets marked as unbuilt give null without a message.
 */
#include "engine/io/scene_read_context.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/io/asset_cache.h"
#include "engine/io/name_suggestion.h"
#include "engine/io/path_index.h"
#include "engine/io/scene_path.h"

namespace engine {

std::string SceneReadContext::suggestion(const std::string& typed,
                                         const std::vector<std::string>& candidates) const {
    return didYouMean(typed, candidates);
}

Object* SceneReadContext::resolveTarget(const json& value) {
    // Files name objects by path only: an instance id ({"$id": n}) would bind to whatever object
    // happens to have it, so it is an unknown key like any other.
    for (auto& [key, v] : value.items())
        if (key != "ref" && key != "component") {
            // Reporting does not end the lookup: several unknown keys each get their own problem,
            // and a usable "ref" beside them still resolves.
            ReadContext::Scope s(*this, key);
            error("unknown key \"" + key + "\" in a reference");
        }
    if (!value.contains("ref") || !value["ref"].is_string()) {
        error("expected a reference {\"ref\": path}");
        return nullptr;
    }
    // The name is checked only for being a string. The result is the object itself, so nothing
    // here tells whether it has such a component.
    if (value.contains("component") && !value["component"].is_string()) {
        ReadContext::Scope s(*this, "component");
        error("expected a component type name");
        return nullptr;
    }
    const std::string path = value["ref"].get<std::string>();
    const auto steps = parsePath(path);
    const Transform* from = nullptr;  // the scene's roots
    if (!path.empty() && path[0] == '/') {
        if (steps.empty()) {
            error("reference \"/\" names no object");
            return nullptr;
        }
    } else if (path == "." || path.rfind("./", 0) == 0) {
        if (!localRoot_) {
            error("reference \"" + path + "\" is relative but there is no prefab root here");
            return nullptr;
        }
        // Without steps the reference means the prefab root itself, so no lookup is needed.
        if (steps.empty()) return localRoot_;
        from = &localRoot_->transform();
    } else {
        error("reference \"" + path + "\" must start with \"/\" (scene) or \"./\" (prefab)");
        return nullptr;
    }
    // Declared at function level because `index` may refer into it until the last message is made.
    std::optional<PathIndex> own;
    if (!index_) own.emplace(scene_);
    const PathIndex& index = index_ ? *index_ : *own;
    std::vector<GameObject*> matches;
    index.match(from, steps, 0, matches);
    if (matches.empty()) {
        bool intoUnbuilt = false;
        const std::string stop = whyNoMatch(index, path, intoUnbuilt);
        if (!intoUnbuilt)
            error("reference \"" + path + "\" matches no object" +
                  (stop.empty() ? "" : ": " + stop));
        return nullptr;
    }
    // An ambiguous path is refused rather than settled by order: with two roots named "Crate",
    // "/Crate" needs an index.
    if (matches.size() > 1) {
        error("reference \"" + path + "\" matches " + std::to_string(matches.size()) +
              " objects: " + index.list(matches) + "; add the index of the one meant");
        return nullptr;
    }
    if (unbuilt(*matches.front())) return nullptr;
    return matches.front();
}

// Repeats the match one level at a time, keeping every object the steps so far could mean. Needs a
// non-empty path and, for a relative one, a prefab root; resolveTarget has checked both.
std::string SceneReadContext::whyNoMatch(const PathIndex& index, const std::string& path,
                                         bool& intoUnbuilt) const {
    const bool relative = path[0] != '/';
    std::vector<const Transform*> level = {relative ? &localRoot_->transform() : nullptr};
    std::string at = relative ? "." : "";
    for (const PathStep& step : parsePath(path)) {
        std::vector<const Transform*> next;
        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        for (const Transform* t : level) {
            for (const std::string& name : index.names(t))
                if (seen.insert(name).second) names.push_back(name);
            const auto& same = index.named(t, step.name);
            // The index counts within each parent, from 0: with parents holding one and three
            // "Crate" objects, index 2 skips the first parent and takes the last crate of the
            // second.
            if (step.index && *step.index >= same.size()) continue;
            for (std::size_t i = 0; i < same.size(); ++i)
                if (!step.index || *step.index == i) next.push_back(same[i]);
        }
        for (const Transform* t : next) intoUnbuilt = intoUnbuilt || unbuilt(t->gameObject());
        if (intoUnbuilt) return "";
        if (!seen.count(step.name))
            return (at.empty() ? std::string("the scene has no root object")
                               : at + " has no child") +
                   " \"" + step.name + "\"" + didYouMean(step.name, names);
        // The name was seen at this level, so only an index too high leaves nothing, and
        // `step.index` is set here. Index 2 reads as "fewer than 3".
        if (next.empty())
            return (at.empty() ? std::string("the scene has") : at + " has") + " fewer than " +
                   std::to_string(*step.index + 1) + " objects named \"" + step.name + "\"";
        at += "/" + step.name;
        level = std::move(next);
    }
    return "";
}

bool SceneReadContext::unbuilt(const GameObject& object) const {
    return unbuilt_ && unbuilt_->count(&object) > 0;
}

std::shared_ptr<Asset> SceneReadContext::resolveAsset(const std::string& path) {
    std::vector<std::string> errors;
    auto a = assets_.load(path, errors);
    // A problem that already starts with the asset's path gets "in " before it; others pass
    // unchanged.
    for (auto& e : errors) error(e.rfind(path, 0) == 0 ? "in " + e : e);
    // One problem is enough to withhold the asset, even if the load returned one.
    return errors.empty() ? a : nullptr;
}

}  // namespace engine
