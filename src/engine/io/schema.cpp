#include "engine/io/schema.h"

#include <algorithm>

#include "engine/reflect/codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

json fieldsSchema(const TypeInfo& t) {
    const json& defaults = t.defaults();
    json props = json::object();
    for (auto& f : t.fields) {
        json p = f.schema();
        if (!f.description.empty()) p["description"] = f.description;
        if (f.minimum) p["minimum"] = *f.minimum;
        if (f.maximum) p["maximum"] = *f.maximum;
        if (defaults.contains(f.name)) p["default"] = defaults[f.name];
        props[f.name] = std::move(p);
    }
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

json typeRef(const std::string& name) { return {{"$ref", "#/$defs/" + name}}; }

bool placeable(const TypeInfo& t) {
    return t.kind == TypeKind::Component && (t.createComponent || t.name == "Transform");
}

// An entry {"type": NAME, "fields": {...}, ...} whose fields are checked against the fields of
// the type it names. One if/then per type rather than a list of alternatives, so a bad field is
// reported as itself instead of as "matches none of the alternatives".
json typedEntry(const std::vector<const TypeInfo*>& types, json properties, json required) {
    json names = json::array();
    json branches = json::array();
    for (const TypeInfo* t : types) {
        names.push_back(t->name);
        branches.push_back(
            {{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
             {"then", {{"properties", {{"fields", typeRef(t->name)}}}}}});
    }
    properties["type"] = {{"enum", names}};
    properties["fields"] = {{"type", "object"}};
    return {{"type", "object"},
            {"properties", properties},
            {"required", required},
            {"additionalProperties", false},
            {"allOf", branches}};
}

std::string regexEscaped(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::string_view(".^$*+?()[]{}|\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Override keys are "Type" (the instance root) or "path/in/prefab:Type". Which objects and
// components the prefab has lives in another file, so only the key's type is checked here: its
// fields, or those of any registered type derived from it (the component found may be one).
json overridesSchema(const std::vector<const TypeInfo*>& all) {
    json patterns = json::object();
    for (const TypeInfo* t : all) {
        if (t->kind != TypeKind::Component) continue;
        json accepted = json::array();
        for (const TypeInfo* d : all)
            if (placeable(*d) && d->isA(t->name)) accepted.push_back(typeRef(d->name));
        if (accepted.empty()) continue;
        patterns["^(.*:)?" + regexEscaped(t->name) + "$"] =
            accepted.size() == 1 ? accepted[0] : json{{"anyOf", accepted}};
    }
    return {{"type", "object"}, {"patternProperties", patterns}, {"additionalProperties", false}};
}

// A bound call names an operation without arguments of its component's type (or of a type
// derived from it, as the component found may be one). An enumeration reports a misspelt name
// as itself; the operations' descriptions go beside it under the key editors read for them.
json boundCallSchema(const std::vector<const TypeInfo*>& all) {
    json branches = json::array();
    for (const TypeInfo* t : all) {
        if (t->kind != TypeKind::Component) continue;
        json names = json::array(), descriptions = json::array();
        for (const TypeInfo* d : all) {
            if (!d->isA(t->name)) continue;
            for (const MethodInfo& m : d->methods) {
                if (m.arity != 0 || std::find(names.begin(), names.end(), m.name) != names.end())
                    continue;
                names.push_back(m.name);
                descriptions.push_back(m.description);
            }
        }
        const json method = {{"enum", names}, {"enumDescriptions", descriptions}};
        branches.push_back(
            {{"if",
              {{"properties", {{"component", {{"const", t->name}}}}}, {"required", {"component"}}}},
             {"then", {{"properties", {{"method", method}}}}}});
    }
    return {{"type", "object"},
            {"properties",
             {{"target", referenceSchema()},
              {"component", {{"type", "string"}}},
              {"method", {{"type", "string"}}}}},
            {"required", {"target", "component", "method"}},
            {"additionalProperties", false},
            {"allOf", branches}};
}

json vec3() {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
}

}  // namespace

json buildFileSchema() {
    const std::vector<const TypeInfo*> all = TypeRegistry::instance().all();
    json defs = json::object();
    std::vector<const TypeInfo*> components, assets;
    for (const TypeInfo* t : all) {
        defs[t->name] = fieldsSchema(*t);
        if (placeable(*t)) components.push_back(t);
        if (t->kind == TypeKind::Asset && t->createAsset && t->name != "Prefab")
            assets.push_back(t);
    }
    defs["transform"] = {
        {"type", "object"},
        {"properties", {{"position", vec3()}, {"rotation", vec3()}, {"scale", vec3()}}},
        {"additionalProperties", false}};
    defs["boundCall"] = boundCallSchema(all);
    defs["component"] =
        typedEntry(components, {{"enabled", {{"type", "boolean"}}}}, json::array({"type"}));
    const json header = {{"name", {{"type", "string"}, {"pattern", "^[^/]*$"}}},
                         {"tag", {{"type", "string"}}},
                         {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                         {"active", {{"type", "boolean"}}},
                         {"transform", typeRef("transform")},
                         {"children", {{"type", "array"}, {"items", typeRef("object")}}}};
    json plain = header;
    plain["components"] = {{"type", "array"}, {"items", typeRef("component")}};
    json instance = header;
    instance["prefab"] = dataPathSchema();
    instance["overrides"] = overridesSchema(all);
    defs["plainObject"] = {
        {"type", "object"}, {"properties", plain}, {"additionalProperties", false}};
    defs["prefabInstance"] = {{"type", "object"},
                              {"properties", instance},
                              {"required", {"prefab"}},
                              {"additionalProperties", false}};
    // Told apart by the "prefab" key, so each kind reports its own problems.
    defs["object"] = {{"if", {{"type", "object"}, {"required", {"prefab"}}}},
                      {"then", typeRef("prefabInstance")},
                      {"else", typeRef("plainObject")}};
    // An editor's link to this schema may head any file the editor writes.
    const json link = {{"type", "string"}};
    defs["scene"] = {{"type", "object"},
                     {"properties",
                      {{kSchemaLinkKey, link},
                       {"name", {{"type", "string"}}},
                       {"objects", {{"type", "array"}, {"items", typeRef("object")}}}}},
                     {"additionalProperties", false}};
    defs["prefab"] = {
        {"type", "object"},
        {"properties",
         {{kSchemaLinkKey, link}, {"type", {{"const", "Prefab"}}}, {"root", typeRef("object")}}},
        {"required", {"type", "root"}},
        {"additionalProperties", false}};
    defs["asset"] = typedEntry(assets, {{kSchemaLinkKey, link}}, json::array({"type"}));
    defs["build"] = {{"type", "object"},
                     {"properties", {{"scenes", {{"type", "array"}, {"items", dataPathSchema()}}}}},
                     {"required", {"scenes"}},
                     {"additionalProperties", false}};
    // Files name their kind the way the loader tells them apart: a "type" makes a prefab or an
    // asset, a "scenes" list the build list, anything else is a scene.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Stackfort data files"},
            {"if", {{"type", "object"}, {"required", {"type"}}}},
            {"then",
             {{"if", {{"properties", {{"type", {{"const", "Prefab"}}}}}}},
              {"then", typeRef("prefab")},
              {"else", typeRef("asset")}}},
            {"else",
             {{"if", {{"type", "object"}, {"required", {"scenes"}}}},
              {"then", typeRef("build")},
              {"else", typeRef("scene")}}},
            {"$defs", defs}};
}

}  // namespace engine
