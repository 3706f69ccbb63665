/*
 * Reads, writes and describes a field that holds either a prefab asset or a reference to a live
 * object, and tells the root scale a copy would start from. The JSON key picks the form on
 * reading; on writing, a set prefab takes precedence over the object.
 */
#include "engine/io/prefab.h"

#include "engine/core/game_object.h"

namespace engine {

glm::vec3 ObjectTemplate::rootLocalScale() const {
    if (GameObject* o = object.get()) return o->transform().localScale();
    // This looks at the file's JSON, not the compiled hierarchy. A scale that is not exactly three
    // numbers falls through to (1, 1, 1).
    if (prefab && prefab->root.contains("transform")) {
        const json& t = prefab->root["transform"];
        if (t.contains("scale")) {
            const json& s = t["scale"];
            if (s.is_array() && s.size() == 3 && s[0].is_number() && s[1].is_number() &&
                s[2].is_number())
                return {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
        }
    }
    return glm::vec3(1.f);
}

void Codec<ObjectTemplate>::read(ObjectTemplate& v, const json& j, ReadContext& c) {
    // Clearing first means null or a wrong value leaves the field empty rather than keeping its
    // old target.
    v = {};
    if (j.is_null()) return;
    if (j.is_object() && j.contains("asset")) return Codec<AssetRef<Prefab>>::read(v.prefab, j, c);
    if (j.is_object() && j.contains("ref")) return Codec<Ref<GameObject>>::read(v.object, j, c);
    c.error("expected an object template {\"asset\": prefab path} or {\"ref\": path}");
}

json Codec<ObjectTemplate>::write(const ObjectTemplate& v, const WriteContext& w) {
    if (v.prefab) return w.asset(v.prefab.get());
    return Codec<Ref<GameObject>>::write(v.object, w);
}

// One object schema with both forms' keys rather than a choice of two, so a wrong value is
// reported as what it is.
json Codec<ObjectTemplate>::schema() {
    return {{"type", {"object", "null"}},
            {"properties",
             {{"asset", dataPathSchema()},
              {"ref", {{"type", "string"}}},
              {"component", {{"type", "string"}}}}},
            {"minProperties", 1},
            {"additionalProperties", false}};
}

}  // namespace engine
