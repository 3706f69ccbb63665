#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/io/object_builder.h"

namespace engine {

class AssetCache;
class GameObject;
class Prefab;

// A prefab built once, when its file loads, into a scene that never runs: component types found,
// field values decoded, assets loaded and references inside it set. Spawning, and placing the
// prefab in other files, copy this hierarchy field by field, so the file is read and checked once.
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
    // Its levels of objects, the root's included.
    int height() const { return height_; }
    // Its components with where the files describe them; the file is empty for the prefab's own,
    // whose path is written differently by each file placing it.
    const std::vector<ObjectBuilder::BuiltComponent>& components() const { return built_; }
    // The fields its files set, in the order they set them.
    const std::vector<ObjectBuilder::WrittenField>& writtenFields() const { return written_; }
    const std::vector<ObjectBuilder::WrittenRotation>& writtenRotations() const {
        return rotations_;
    }

  private:
    Scene scene_;
    GameObject* root_ = nullptr;
    std::uint64_t objectCount_ = 0;
    int height_ = 0;
    std::vector<ObjectBuilder::BuiltComponent> built_;
    std::vector<ObjectBuilder::WrittenField> written_;
    std::vector<ObjectBuilder::WrittenRotation> rotations_;
};

}  // namespace engine
