#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/field_copy.h"

namespace engine {

class GameObject;
class PrefabTemplate;

// A prefab file: the description of one object hierarchy, checked and compiled when loaded.
class Prefab : public Asset {
  public:
    nlohmann::json root;
    // What spawning copies; set by the loader (null until then).
    std::shared_ptr<const PrefabTemplate> compiled;
};

// An "object template" field: a prefab asset or a live object to copy.
struct ObjectTemplate {
    AssetRef<Prefab> prefab;
    Ref<GameObject> object;
    explicit operator bool() const { return prefab || object; }
    // The local scale of the template's root: a live object's, or the one its prefab file states
    // (1, 1, 1 when it states none). Game code sizes and places copies by it before making them.
    glm::vec3 rootLocalScale() const;
};

template <>
struct Codec<ObjectTemplate> {
    static void read(ObjectTemplate& v, const json& j, ReadContext& c);
    static json write(const ObjectTemplate& v, const WriteContext& w);
    static json schema();
};

template <>
struct FieldCopy<ObjectTemplate> {
    static void copy(const ObjectTemplate& from, ObjectTemplate& to, const ObjectRemap& remap) {
        to.prefab = from.prefab;
        FieldCopy<Ref<GameObject>>::copy(from.object, to.object, remap);
    }
};

}  // namespace engine
