#pragma once

#include <memory>

#include "engine/reflect/context.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// The fields of a freshly made instance, written through the type's registered (and inherited)
// fields: what a file that names none of them gets.
json writeFields(const TypeInfo& type, const void* self);

// A component is made on a holder object in a scratch scene that never runs, so fields read
// through the component's object have one to read and no life-cycle call happens.
json writeNewComponentFields(const TypeInfo& type);

template <class T>
json writeNewFields() {
    const auto instance = std::make_unique<T>();
    const TypeInfo* type = TypeRegistry::instance().findByType(typeid(T));
    return type ? writeFields(*type, instance.get()) : json::object();
}

}  // namespace engine
