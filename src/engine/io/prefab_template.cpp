#include "engine/io/prefab_template.h"

#include "engine/io/asset_cache.h"
#include "engine/io/build_limit.h"
#include "engine/io/object_builder.h"
#include "engine/io/prefab.h"

namespace engine {

PrefabTemplate::PrefabTemplate(const Prefab& prefab, AssetCache& assets,
                               std::vector<std::string>& errors)
    : scene_("prefab " + prefab.assetPath()) {
    // Nothing built here is ever activated: the template only lends its values to copies.
    Scene::Construction building(scene_);
    ObjectBuilder builder(scene_, assets, errors);
    {
        const AssetCache::Inclusion including(assets, prefab.assetPath());
        const std::size_t before = errors.size();
        objectCount_ = BuildLimit::count(prefab.assetPath(), prefab.root, "/root", assets, errors);
        if (errors.size() != before) return;
        root_ = builder.buildPrefab(prefab.root, prefab.assetPath(), nullptr);
    }
    builder.resolveFields();
}

}  // namespace engine
