#include "engine/io/prefab_template.h"

#include "engine/io/asset_cache.h"
#include "engine/io/build_limit.h"
#include "engine/io/hierarchy_copy.h"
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
    if (root_) height_ = extentOf(*root_).height;
    built_ = builder.takeBuilt();
    // A prefab placed inside this one is another file: one naming this file would include itself.
    for (ObjectBuilder::BuiltComponent& b : built_)
        if (b.file == prefab.assetPath()) b.file.clear();
    written_ = builder.takeWritten();
    rotations_ = builder.takeRotations();
}

}  // namespace engine
