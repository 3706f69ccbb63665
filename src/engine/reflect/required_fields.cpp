/*
 * Finds required fields left empty and logs them for a whole object tree, visiting each object
 * before its children.
 */
#include "engine/reflect/required_fields.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

std::vector<const FieldInfo*> emptyRequiredFields(const Component& component) {
    std::vector<const FieldInfo*> out;
    const TypeInfo* type = TypeRegistry::instance().findByType(typeid(component));
    if (!type || !type->fromComponent) return out;
    // fromComponent takes a non-const pointer, hence the cast; the result is only read.
    const void* self = type->fromComponent(const_cast<Component*>(&component));
    // isEmpty is set only for fields declared as required, so the others are skipped.
    for (const FieldInfo& f : type->fields)
        if (f.isEmpty && f.isEmpty(self)) out.push_back(&f);
    return out;
}

void reportEmptyRequired(const GameObject& root) {
    for (const auto& c : root.components())
        for (const FieldInfo* f : emptyRequiredFields(*c))
            Log::error(root.path() + " " + c->typeName() + "." + f->name +
                       ": required reference is empty");
    // Recurses once per level of the hierarchy.
    for (const Transform* child : root.transform().children())
        reportEmptyRequired(child->gameObject());
}

}  // namespace engine
