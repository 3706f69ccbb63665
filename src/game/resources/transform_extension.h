#pragma once

#include <vector>

namespace engine {
class Transform;
}

namespace game {

// Snapshots of a transform's children, so that code can reparent them while walking the list.
class TransformExtension {
  public:
    // Direct children of `parent`, in sibling order, appended to `transformList`.
    static std::vector<engine::Transform*>& GetChildren(
        const engine::Transform& parent, std::vector<engine::Transform*>& transformList);
    // Every descendant, depth first: each child followed by its own descendants.
    static std::vector<engine::Transform*>& GetAllChildren(
        const engine::Transform& parent, std::vector<engine::Transform*>& transformList);
    static std::vector<engine::Transform*> GetAllChildren(const engine::Transform& parent);
};

}  // namespace game
