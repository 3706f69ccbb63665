#include "engine/io/schema.h"

#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {
json fieldsSchema(const TypeInfo& t) {
    json props = json::object();
    for (auto& f : t.fields) props[f.name] = f.schema();
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

json vec3() {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
}
}  // namespace

json buildFileSchema() {
    json defs = json::object();
    json componentChoices = json::array();
    json assetChoices = json::array();
    for (const TypeInfo* t : TypeRegistry::instance().all()) {
        if (t->kind == TypeKind::Record) {
            defs[t->name] = fieldsSchema(*t);
        } else if (t->kind == TypeKind::Component) {
            if (!t->createComponent && t->name != "Transform") continue;
            componentChoices.push_back({{"type", "object"},
                                        {"properties",
                                         {{"type", {{"const", t->name}}},
                                          {"enabled", {{"type", "boolean"}}},
                                          {"fields", fieldsSchema(*t)}}},
                                        {"required", {"type"}},
                                        {"additionalProperties", false}});
        } else if (t->createAsset) {
            assetChoices.push_back(
                {{"type", "object"},
                 {"properties", {{"type", {{"const", t->name}}}, {"fields", fieldsSchema(*t)}}},
                 {"required", {"type"}},
                 {"additionalProperties", false}});
        }
    }
    defs["transform"] = {
        {"type", "object"},
        {"properties", {{"position", vec3()}, {"rotation", vec3()}, {"scale", vec3()}}},
        {"additionalProperties", false}};
    defs["component"] = {{"oneOf", componentChoices}};
    const json header = {
        {"name", {{"type", "string"}, {"pattern", "^[^/]*$"}}},
        {"tag", {{"type", "string"}}},
        {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
        {"active", {{"type", "boolean"}}},
        {"transform", {{"$ref", "#/$defs/transform"}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}};
    json plain = header;
    plain["components"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}};
    json instance = header;
    instance["prefab"] = {{"type", "string"}};
    instance["overrides"] = {{"type", "object"}, {"additionalProperties", {{"type", "object"}}}};
    defs["object"] = {{"oneOf",
                       {{{"type", "object"},
                         {"properties", plain},
                         {"additionalProperties", false},
                         {"not", {{"required", {"prefab"}}}}},
                        {{"type", "object"},
                         {"properties", instance},
                         {"required", {"prefab"}},
                         {"additionalProperties", false}}}}};
    defs["scene"] = {{"type", "object"},
                     {"properties",
                      {{"name", {{"type", "string"}}},
                       {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
                     {"additionalProperties", false}};
    defs["prefab"] = {
        {"type", "object"},
        {"properties", {{"type", {{"const", "Prefab"}}}, {"root", {{"$ref", "#/$defs/object"}}}}},
        {"required", {"type", "root"}},
        {"additionalProperties", false}};
    defs["asset"] = {{"oneOf", assetChoices}};
    defs["build"] = {
        {"type", "object"},
        {"properties", {{"scenes", {{"type", "array"}, {"items", {{"type", "string"}}}}}}},
        {"required", {"scenes"}},
        {"additionalProperties", false}};
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Stackfort data files"},
            {"anyOf",
             {{{"$ref", "#/$defs/scene"}},
              {{"$ref", "#/$defs/prefab"}},
              {{"$ref", "#/$defs/asset"}},
              {{"$ref", "#/$defs/build"}}}},
            {"$defs", defs}};
}

}  // namespace engine
