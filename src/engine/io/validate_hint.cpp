/*
 * Turns the location and wording of a validation problem into a short suffix that describes the
 * field concerned. The pointer is split into steps, and the steps are followed through the
 * document and the registered types' schemas to the type that owns the last one. The wording then
 * decides which field name to look up in that type. Whatever cannot be resolved on the way ends in
 * an empty string, so a caller can append the result unconditionally.
 */
#include "engine/io/validate_hint.h"

#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

// Starts at 1 to skip the leading slash and runs one past the end so the last token is flushed
// too: "/a/b~1c" gives "a" and "b/c". An empty pointer gives no tokens, "/" gives one empty token.
std::vector<std::string> unescapedTokens(const std::string& pointer) {
    std::vector<std::string> out;
    std::string token;
    for (std::size_t i = 1; i <= pointer.size(); ++i) {
        if (i == pointer.size() || pointer[i] == '/') {
            out.push_back(token);
            token.clear();
        } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
            // Decoding during the split, not before it, keeps an escaped slash from being taken
            // for a separator.
            token += pointer[++i] == '1' ? '/' : '~';
        } else {
            token += pointer[i];
        }
    }
    return out;
}

// At most nine digits, so std::stoul cannot overflow on an accepted token even where unsigned long
// has 32 bits.
bool isIndex(const std::string& t) {
    return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
}

// Follows the first `depth` steps and gives null once one is missing; depth 0 is the document
// itself. `depth` must not exceed path.size().
const nlohmann::json* nodeAt(const nlohmann::json& document, const std::vector<std::string>& path,
                             std::size_t depth) {
    const nlohmann::json* node = &document;
    for (std::size_t i = 0; i < depth && node; ++i) {
        const std::string& t = path[i];
        if (node->is_object() && node->contains(t)) {
            node = &(*node)[t];
        } else if (node->is_array() && isIndex(t) && std::stoul(t) < node->size()) {
            node = &(*node)[std::stoul(t)];
        } else {
            node = nullptr;
        }
    }
    return node;
}

// Where the fields of a registered type begin along the pointer: a component's or asset's
// "fields", or a prefab instance's "overrides" keyed "path:Type". The last such place counts.
const TypeInfo* fieldsOwner(const nlohmann::json& document, const std::vector<std::string>& path,
                            std::size_t& firstField) {
    // Goes from the innermost step outward. Testing before the decrement lets the unsigned k reach
    // 0 without wrapping, and skips the loop for an empty path.
    for (std::size_t k = path.size(); k-- > 0;) {
        std::string typeName;
        if (path[k] == "fields") {
            const nlohmann::json* owner = nodeAt(document, path, k);
            // A "fields" step whose parent has no type name is ordinary data, so the search
            // continues outward.
            if (!owner || !owner->is_object() || !owner->contains("type") ||
                !(*owner)["type"].is_string())
                continue;
            typeName = (*owner)["type"].get<std::string>();
            firstField = k + 1;
        } else if (path[k] == "overrides" && k + 1 < path.size()) {
            const std::string& key = path[k + 1];
            const auto colon = key.rfind(':');
            // The last colon separates the type, so colons inside the path do no harm:
            // "Body/Arm:Light" gives "Light".
            typeName = colon == std::string::npos ? key : key.substr(colon + 1);
            firstField = k + 2;
        } else {
            continue;
        }
        // A pointer that stops at "fields" or at the override key names no field: for "/fields"
        // firstField is 1 and so is path.size().
        return firstField < path.size() ? TypeRegistry::instance().find(typeName) : nullptr;
    }
    return nullptr;
}

// The registered type whose field the pointer ends at, following fields that hold records (or
// lists of them, as a station's resource lists do) down to the last step.
const TypeInfo* ownerType(const nlohmann::json& document, const std::vector<std::string>& path) {
    std::size_t at = 0;
    const TypeInfo* type = fieldsOwner(document, path, at);
    // On a normal exit path[at] is the last step and a field name of `type`. With steps fields,
    // slots, 2, count, `at` goes from 1 past the index to 3, and the result is the type of the
    // list's elements.
    while (type && at + 1 < path.size()) {
        const FieldInfo* field = type->field(path[at]);
        if (!field || !field->schema) return nullptr;
        nlohmann::json schema = field->schema();
        ++at;
        while (schema.contains("items") && at < path.size() && isIndex(path[at])) {
            schema = nlohmann::json(schema["items"]);
            ++at;
        }
        const std::string ref = schema.value("$ref", std::string());
        const std::string prefix = "#/$defs/";
        // A pointer to a list element itself, such as "/fields/slots/2", has run out of steps here
        // and has no field to describe.
        if (ref.rfind(prefix, 0) != 0 || at >= path.size()) return nullptr;
        type = TypeRegistry::instance().find(ref.substr(prefix.size()));
    }
    return type;
}

// The field an unknown-field problem suggests, from its "(did you mean NAME?)".
std::string suggestedField(const std::string& what) {
    const std::string lead = "(did you mean ";
    const auto at = what.find(lead);
    if (at == std::string::npos) return "";
    const auto end = what.find("?)", at);
    return end == std::string::npos ? "" : what.substr(at + lead.size(), end - at - lead.size());
}

// Recognises problems by their wording, so a message phrased differently simply gets no hint.
bool aboutTheValue(const std::string& what) {
    return what.rfind("expected", 0) == 0 || what.find("is not a member of") != std::string::npos ||
           what.rfind("number out of range", 0) == 0;
}

}  // namespace

std::string fieldHint(const nlohmann::json& document, const std::string& pointer,
                      const std::string& what) {
    const std::vector<std::string> path = unescapedTokens(pointer);
    const TypeInfo* type = ownerType(document, path);
    // A type is found only when a step follows "fields" or the override key, so path.back() below
    // has an element to return.
    if (!type) return "";
    std::string name;
    if (what.rfind("unknown field", 0) == 0)
        name = suggestedField(what);
    else if (aboutTheValue(what))
        name = path.back();
    const FieldInfo* field = name.empty() ? nullptr : type->field(name);
    if (!field || field->description.empty()) return "";
    std::string hint = "; " + name + ": " + field->description;
    // Only a default short enough to read at a glance, and one that says something.
    const nlohmann::json& defaults = type->defaults();
    // The contains test must come first, because operator[] on a const json requires the key to
    // exist. Numbers and booleans do not count as empty, so defaults of 0 and false are still
    // shown.
    if (defaults.contains(name) && !defaults[name].is_null() && !defaults[name].empty()) {
        const std::string text = defaults[name].dump();
        if (text.size() <= 40) hint += " (default " + text + ")";
    }
    return hint;
}

}  // namespace engine
