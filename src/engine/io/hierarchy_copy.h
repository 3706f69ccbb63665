#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/reflect/field_copy.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;
struct TypeInfo;

// The levels of objects from a root down to its deepest descendant (1 for a lone object), and
// how many objects it holds.
struct HierarchyExtent {
    int height = 0;
    std::uint64_t objects = 0;
};
HierarchyExtent extentOf(const GameObject& root);

// Copies an object hierarchy into a scene: its objects (name, tag, layer, activity, local pose)
// and registered components, recording each original's copy, so that fields copied afterwards
// remap references inside the hierarchy to the copy; anything else maps to itself. Kept between
// copies so a warm copy does not grow its tables.
class HierarchyCopy : public ObjectRemap {
  public:
    struct ComponentPair {
        const Component* original;
        Component* copy;
        const TypeInfo* type;
    };

    // Makes the objects and components of `original` under `parent`, without their fields.
    GameObject& copyStructure(Scene& scene, const GameObject& original, Transform* parent);
    // Every registered field of every component copied, from its original.
    void copyAllFields() const;
    Object* map(Object* original) const override;

  private:
    using Pair = std::pair<const Object*, Object*>;
    GameObject& copyObject(Scene& scene, const GameObject& src, Transform* parent);

    std::vector<Pair> pairs_;  // sorted by original once the structure is made
    std::vector<ComponentPair> components_;
};

}  // namespace engine
