/*
 * Prints the JSON schema of the game's files, whole or for one named type. runSchema parses the
 * arguments, builds the full schema and, given a type the registry knows, has typeSchema cut out
 * that type's definition together with the definitions collectRefs finds it needs.
 */
#include <iostream>
#include <set>

#include "app/command_line.h"
#include "engine/io/name_suggestion.h"
#include "engine/io/schema.h"
#include "engine/reflect/type_registry.h"

namespace app {

namespace {

using nlohmann::json;

// Names of the definitions `schema` refers to ("#/$defs/NAME"), found anywhere inside it.
void collectRefs(const json& schema, std::set<std::string>& out) {
    static const std::string prefix = "#/$defs/";
    if (schema.is_object()) {
        // Position 0 for rfind makes this a prefix test, and what follows the prefix is the name:
        // "#/$defs/Foo" adds "Foo".
        if (auto ref = schema.find("$ref"); ref != schema.end() && ref->is_string() &&
                                            ref->get<std::string>().rfind(prefix, 0) == 0)
            out.insert(ref->get<std::string>().substr(prefix.size()));
        for (const json& v : schema) collectRefs(v, out);
    } else if (schema.is_array()) {
        for (const json& v : schema) collectRefs(v, out);
    }
}

// One type's definition as a schema of its own: the definitions it reaches come along, so its
// references still resolve when an editor is given it alone.
json typeSchema(const json& full, const std::string& type) {
    const json& defs = full["$defs"];
    json out = defs[type];
    std::set<std::string> needed, done;
    collectRefs(out, needed);
    json kept = json::object();
    // Definitions may refer to each other, and `done` ends such cycles: for A and B that name one
    // another, B is kept, then A, and the second B is skipped. A itself lands in "$defs" as well,
    // where B's reference looks for it.
    while (!needed.empty()) {
        const std::string name = *needed.begin();
        needed.erase(needed.begin());
        if (!done.insert(name).second || !defs.contains(name)) continue;
        kept[name] = defs[name];
        collectRefs(defs[name], needed);
    }
    out["$schema"] = full["$schema"];
    out["title"] = "Fields of " + type;
    if (!kept.empty()) out["$defs"] = kept;
    return out;
}

}  // namespace

int runSchema(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("schema"), error)) return usageError("schema", error);
    if (cl.positional().size() > 1)
        return usageError("schema", "name at most one type, got \"" + cl.positional()[1] + "\"");
    const json full = engine::buildFileSchema();
    if (cl.positional().empty()) {
        std::cout << full.dump(2) << '\n';
        return kExitOk;
    }
    const std::string& type = cl.positional().front();
    // Unknown names stop here, since typeSchema indexes a const json, which needs the key to
    // exist.
    if (!engine::TypeRegistry::instance().find(type)) {
        std::vector<std::string> names;
        for (const engine::TypeInfo* t : engine::TypeRegistry::instance().all())
            names.push_back(t->name);
        return usageError("schema", "no component or asset type is called \"" + type + "\"" +
                                        engine::didYouMean(type, names));
    }
    std::cout << typeSchema(full, type).dump(2) << '\n';
    return kExitOk;
}

}  // namespace app
