#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/scene_path.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// The objects of one scene by parent and name, so that a reference resolves in steps as many as
// its path has rather than in a walk over every sibling: a file naming two thousand same-named
// objects by path would otherwise take time cubic in their count. Each parent's children are
// indexed the first time a path passes through it; the index is for one load (or one lookup),
// while the hierarchy stands still.
class PathIndex {
  public:
    explicit PathIndex(const Scene& scene) : scene_(scene) {}

    // Every live object the steps from `first` on lead to from the children of `parent` (the
    // scene's roots when null), in scene order.
    void match(const Transform* parent, const std::vector<PathStep>& steps, std::size_t first,
               std::vector<GameObject*>& out) const;
    // The children of `parent` named `name`, in scene order.
    const std::vector<Transform*>& named(const Transform* parent, const std::string& name) const;
    // The different names among the children of `parent`, in the order they first appear.
    const std::vector<std::string>& names(const Transform* parent) const;
    // "/A/Wood[0], /A/Wood[1]": the objects of an ambiguous path, told apart as
    // GameObject::indexedPath() does but from the index (that walks every root of the scene at
    // each step, too slow for thousands of such references); past the first few, only how many
    // more there are, so a message stays a line however many objects share a name.
    std::string list(const std::vector<GameObject*>& objects) const;

  private:
    struct Children {
        std::unordered_map<std::string, std::vector<Transform*>> byName;
        std::vector<std::string> names;
    };
    const Children& childrenOf(const Transform* parent) const;
    std::string indexedPath(const Transform& object) const;

    const Scene& scene_;
    mutable std::unordered_map<const Transform*, Children> parents_;
};

}  // namespace engine
