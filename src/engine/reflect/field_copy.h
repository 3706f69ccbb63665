#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// Tells a copy where the objects of its original went: an object inside the copied hierarchy maps
// to its copy, anything else maps to itself.
class ObjectRemap {
  public:
    virtual ~ObjectRemap() = default;
    virtual Object* map(Object* original) const = 0;
};

// How one C++ value kind is copied from a live object to its copy without going through files.
// Plain values are assigned; records copy field by field so the references inside them remap too.
template <class T, class Enable = void>
struct FieldCopy {
    static void copy(const T& from, T& to, const ObjectRemap& remap) {
        to = from;
        if constexpr (std::is_class_v<T>) {
            static const TypeInfo* record = [] {
                const TypeInfo* t = TypeRegistry::instance().findByType(typeid(T));
                return t && t->kind == TypeKind::Record ? t : nullptr;
            }();
            if (record)
                for (const FieldInfo& f : record->fields) f.copy(&from, &to, remap);
        }
    }
};

template <class T>
struct FieldCopy<Ref<T>> {
    static void copy(const Ref<T>& from, Ref<T>& to, const ObjectRemap& remap) {
        T* target = from.get();
        if (!target) return to.reset();
        Object* original = const_cast<Object*>(dynamic_cast<const Object*>(target));
        Object* mapped = remap.map(original);
        to.reset(mapped == original ? target : dynamic_cast<T*>(mapped));
    }
};

template <class T>
struct FieldCopy<std::optional<T>> {
    static void copy(const std::optional<T>& from, std::optional<T>& to, const ObjectRemap& remap) {
        if (!from) return to.reset();
        if (!to) to.emplace();
        FieldCopy<T>::copy(*from, *to, remap);
    }
};

template <class T>
struct FieldCopy<std::vector<T>> {
    static void copy(const std::vector<T>& from, std::vector<T>& to, const ObjectRemap& remap) {
        if constexpr (std::is_same_v<T, bool>) {
            to = from;
        } else {
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) FieldCopy<T>::copy(from[i], to[i], remap);
        }
    }
};

}  // namespace engine
