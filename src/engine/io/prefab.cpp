#include "engine/io/prefab.h"

#include "engine/core/game_object.h"

namespace engine {

void Codec<ObjectTemplate>::read(ObjectTemplate& v, const json& j, ReadContext& c) {
    v = {};
    if (j.is_null()) return;
    if (j.is_object() && j.contains("asset")) return Codec<AssetRef<Prefab>>::read(v.prefab, j, c);
    if (j.is_object() && (j.contains("ref") || j.contains("$id")))
        return Codec<Ref<GameObject>>::read(v.object, j, c);
    c.error("expected an object template {\"asset\": prefab path} or {\"ref\": path}");
}

json Codec<ObjectTemplate>::write(const ObjectTemplate& v, const WriteContext& w) {
    if (v.prefab) return w.asset(v.prefab.get());
    return Codec<Ref<GameObject>>::write(v.object, w);
}

json Codec<ObjectTemplate>::schema() { return {{"anyOf", {assetSchema(), referenceSchema()}}}; }

}  // namespace engine
