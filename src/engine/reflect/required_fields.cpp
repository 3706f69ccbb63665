/*
 * Finds required fields left empty on components and disables the components that have them,
 * walking an object hierarchy from the top down.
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
    // The field tests cast their void* to the registered type, so fromComponent converts the
    // pointer first. The const_cast only satisfies its signature; the tests take a const pointer.
    const void* self = type->fromComponent(const_cast<Component*>(&component));
    for (const FieldInfo& f : type->fields)
        if (f.isEmpty && f.isEmpty(self)) out.push_back(&f);
    return out;
}

void switchOffWhereRequiredIsEmpty(GameObject& root, bool log) {
    for (const auto& c : root.components()) {
        const std::vector<const FieldInfo*> empty = emptyRequiredFields(*c);
        if (empty.empty()) continue;
        if (log)
            for (const FieldInfo* f : empty)
                Log::error(root.path() + " " + c->typeName() + "." + f->name +
                           ": required reference is empty; the component is switched off");
        // Happens whether or not log is set; the flag governs the messages alone.
        c->setEnabled(false);
    }
    for (Transform* child : root.transform().children())
        switchOffWhereRequiredIsEmpty(child->gameObject(), log);
}

}  // namespace engine
