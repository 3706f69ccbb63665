/*
 * Checks field values as they stand in a file's JSON, and built scenes through registered checks.
 * Walk descends through the document until it meets "fields" or "overrides", finds the type they
 * belong to, and from there follows the type's field descriptions into nested records. Numbers out
 * of range become errors, while the registered checks add warnings. Registration objects fill the
 * two lists, so they must be constructed before a check runs.
 */
#include "engine/io/field_checks.h"

#include <map>

#include "engine/reflect/json_pointer.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A function-local static is made on first use, so registrations from static objects in other
// source files work in whatever order those are initialised. Several checks may share a type name.
std::multimap<std::string, FieldsCheck>& fieldsChecks() {
    static std::multimap<std::string, FieldsCheck> checks;
    return checks;
}

std::vector<SceneCheck>& sceneChecks() {
    static std::vector<SceneCheck> checks;
    return checks;
}

struct Walk {
    const std::string& file;
    AssetCache& assets;
    std::vector<std::string>& errors;
    std::vector<std::string>& warnings;

    // The record kind a field's values are, from its schema ("#/$defs/Stack", or a list of them).
    static const TypeInfo* recordOf(const FieldInfo& field) {
        if (!field.schema) return nullptr;
        // A list's schema is peeled down to its innermost "items". Each step copies that part
        // before assigning, since it lives inside the value being overwritten. A reference
        // "#/$defs/Stack" then gives the type "Stack"; a schema without such a reference gives
        // null.
        json schema = field.schema();
        while (schema.contains("items")) schema = json(schema["items"]);
        const std::string ref = schema.value("$ref", std::string());
        const std::string prefix = "#/$defs/";
        return ref.rfind(prefix, 0) == 0 ? TypeRegistry::instance().find(ref.substr(prefix.size()))
                                         : nullptr;
    }

    // Recurses through lists of any depth, extending the pointer by each index; values that are
    // neither object nor list are skipped here.
    void records(const TypeInfo& type, const json& value, const std::string& pointer) {
        if (value.is_object()) return fields(type, value, pointer);
        if (!value.is_array()) return;
        for (std::size_t i = 0; i < value.size(); ++i)
            records(type, value[i], pointer + "/" + std::to_string(i));
    }

    void fields(const TypeInfo& type, const json& values, const std::string& pointer) {
        if (!values.is_object()) return;
        for (auto& [key, value] : values.items()) {
            const FieldInfo* field = type.field(key);
            // A key the type does not have is passed over without a message here.
            if (!field) continue;
            const std::string at = pointer + "/" + escapePointerSegment(key);
            if (const std::string outside = field->rangeProblem(value); !outside.empty())
                errors.push_back(file + ": " + at + ": " + key + " " + outside);
            if (const TypeInfo* record = recordOf(*field)) records(*record, value, at);
        }
        // Walks up the base types, so a check registered for a base also sees the fields of every
        // type derived from it. It receives the whole object, and its warning points at that
        // object, not at one field.
        for (const TypeInfo* t = &type; t; t = t->base) {
            auto [from, to] = fieldsChecks().equal_range(t->name);
            for (auto it = from; it != to; ++it)
                if (std::string w = it->second(values, assets); !w.empty())
                    warnings.push_back(file + ": " + pointer + ": " + w);
        }
    }

    void node(const json& j, const std::string& pointer) {
        if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i)
                node(j[i], pointer + "/" + std::to_string(i));
            return;
        }
        if (!j.is_object()) return;
        for (auto& [key, value] : j.items()) {
            const std::string at = pointer + "/" + escapePointerSegment(key);
            // "fields" has a meaning only beside a string "type" in the same object. Its content
            // goes to fields and not back to node, so keys inside it are read as field names; an
            // unknown type is skipped.
            if (key == "fields" && j.contains("type") && j["type"].is_string()) {
                if (const TypeInfo* t = TypeRegistry::instance().find(j["type"].get<std::string>()))
                    fields(*t, value, at);
            } else if (key == "overrides" && value.is_object()) {
                // Keyed "Type" or "path/in/prefab:Type".
                for (auto& [target, overridden] : value.items()) {
                    // The last colon splits the target: "Arm/Hand:Door" gives "Door", and plain
                    // "Door" is used whole. The pointer keeps the full target, escaped, because
                    // its slashes would otherwise read as separate steps.
                    const auto colon = target.rfind(':');
                    const std::string typeName =
                        colon == std::string::npos ? target : target.substr(colon + 1);
                    if (const TypeInfo* t = TypeRegistry::instance().find(typeName))
                        fields(*t, overridden, at + "/" + escapePointerSegment(target));
                }
            } else {
                node(value, at);
            }
        }
    }
};

}  // namespace

FieldsCheckRegistration::FieldsCheckRegistration(std::string typeName, FieldsCheck check) {
    fieldsChecks().emplace(std::move(typeName), std::move(check));
}

SceneCheckRegistration::SceneCheckRegistration(SceneCheck check) {
    sceneChecks().push_back(std::move(check));
}

void checkFieldValues(const std::string& file, const json& document, AssetCache& assets,
                      std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    Walk{file, assets, errors, warnings}.node(document, "");
}

void checkScene(const Scene& scene, std::vector<std::string>& warnings) {
    // Checks run in the order they were registered, all appending to the same list.
    for (const SceneCheck& check : sceneChecks()) check(scene, warnings);
}

}  // namespace engine
