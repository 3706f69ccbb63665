#include "app/path_lookup.h"

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_changes.h"
#include "engine/core/scene.h"
#include "engine/io/scene_path.h"

namespace app {

engine::GameObject* PathLookup::find(const engine::Scene& scene, const std::string& path) {
    // A new scene counts as a change too, so answers never outlive the scene they came from.
    if (engine::HierarchyChanges::count() != changes_) {
        answers_.clear();
        changes_ = engine::HierarchyChanges::count();
    }
    auto [at, isNew] = answers_.try_emplace(path);
    if (isNew) {
        const auto found = engine::findAll(scene, path);
        at->second.reset(found.empty() ? nullptr : found.front());
    }
    return at->second.get();
}

}  // namespace app
