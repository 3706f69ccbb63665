#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class AssetCache;
class GameObject;
class Prefab;

// A prefab built once, when its file loads, into a scene that never runs: component types found,
// field values decoded, assets loaded and references inside it set. Spawning copies this hierarchy
// field by field, so the file is read and checked once, not at every spawn.
class PrefabTemplate {
  public:
    // The problems of the prefab's file go to `errors`.
    PrefabTemplate(const Prefab& prefab, AssetCache& assets, std::vector<std::string>& errors);
    PrefabTemplate(const PrefabTemplate&) = delete;
    PrefabTemplate& operator=(const PrefabTemplate&) = delete;

    // The hierarchy spawns copy; null when the file has no usable root object.
    const GameObject* root() const { return root_; }
    // The objects in that hierarchy, counted from the files before it was built.
    std::uint64_t objectCount() const { return objectCount_; }

  private:
    Scene scene_;
    GameObject* root_ = nullptr;
    std::uint64_t objectCount_ = 0;
};

}  // namespace engine
