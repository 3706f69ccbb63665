/*
 * Collects the names of the registered types of one kind, or of one type's fields, in the order
 * the registry lists them.
 */
#include "engine/io/registry_names.h"

namespace engine {

std::vector<std::string> typeNames(TypeKind kind) {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::instance().all())
        if (t->kind == kind) names.push_back(t->name);
    return names;
}

std::vector<std::string> fieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo& f : type.fields) names.push_back(f.name);
    return names;
}

}  // namespace engine
