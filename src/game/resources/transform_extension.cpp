/*
 * Copies child pointers into a vector, one level deep or recursively; the overloads that fill a
 * caller's vector append without clearing, so a reused vector must be emptied first.
 */
#include "game/resources/transform_extension.h"

#include "engine/core/transform.h"

namespace game {

std::vector<engine::Transform*>& TransformExtension::GetChildren(
    const engine::Transform& parent, std::vector<engine::Transform*>& transformList) {
    for (engine::Transform* child : parent.children()) transformList.push_back(child);
    return transformList;
}

std::vector<engine::Transform*>& TransformExtension::GetAllChildren(
    const engine::Transform& parent, std::vector<engine::Transform*>& transformList) {
    for (engine::Transform* child : parent.children()) {
        transformList.push_back(child);
        // Recursing right after the push puts A, its child A1 and A's sibling B in the order A,
        // A1, B.
        GetAllChildren(*child, transformList);
    }
    return transformList;
}

std::vector<engine::Transform*> TransformExtension::GetAllChildren(
    const engine::Transform& parent) {
    std::vector<engine::Transform*> out;
    GetAllChildren(parent, out);
    return out;
}

}  // namespace game
