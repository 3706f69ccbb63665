#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/default_fields.h"
#include "engine/reflect/field_copy.h"
#include "engine/reflect/member_name.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace builder_detail {
template <class M>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr int arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class M>
struct MemberPointer;
template <class C, class V>
struct MemberPointer<V C::*> {
    using Class = C;
    using Value = V;
};

template <class Tuple, std::size_t... I>
Tuple argsFromJson(const json& args, std::index_sequence<I...>) {
    Tuple t;
    std::vector<std::string> errors;
    ReadContext c("arguments", errors);
    (Codec<std::tuple_element_t<I, Tuple>>::read(std::get<I>(t), args[I], c), ...);
    if (!errors.empty()) throw std::invalid_argument(errors.front());
    return t;
}
}  // namespace builder_detail

// Declares the fields and operations of a type, in a registration function next to its class.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeRegistry::instance().setBase(
            info_, typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // A field saved under its member's own name (`&T::_hitPoints` is the file key "_hitPoints").
    // `description`: one line saying what the field does for a designer; the class's header
    // points here rather than saying it again.
    template <auto Member>
    TypeBuilder& field(std::string description = {}) {
        using Pointer = builder_detail::MemberPointer<decltype(Member)>;
        static_assert(std::is_base_of_v<typename Pointer::Class, T>);
        using V = typename Pointer::Value;
        info_.fields.push_back(
            FieldInfo{std::string(memberName<Member>()), std::move(description),
                      [](const void* self, const WriteContext& w) {
                          return Codec<V>::write(static_cast<const T*>(self)->*Member, w);
                      },
                      [](void* self, const json& j, ReadContext& c) {
                          Codec<V>::read(static_cast<T*>(self)->*Member, j, c);
                      },
                      [] { return Codec<V>::schema(); },
                      [](const void* from, void* to, const ObjectRemap& remap) {
                          FieldCopy<V>::copy(static_cast<const T*>(from)->*Member,
                                             static_cast<T*>(to)->*Member, remap);
                      }});
        return *this;
    }

    // The range of the number field registered just before: `.field<&T::spawnDelay>("...")
    // .atLeast(0)`. Validate, the schema and the inspector all read it from here.
    TypeBuilder& range(double minimum, double maximum) {
        info_.fields.back().minimum = minimum;
        info_.fields.back().maximum = maximum;
        return *this;
    }
    TypeBuilder& atLeast(double minimum) {
        info_.fields.back().minimum = minimum;
        return *this;
    }

    // A reference, asset or template the level must set (only while `needed` holds, when given).
    // The game does not test it; left empty, it is reported when the scene is loaded.
    template <auto Member>
    TypeBuilder& requiredField(std::string description = {},
                               std::function<bool(const T&)> needed = {}) {
        using V = typename builder_detail::MemberPointer<decltype(Member)>::Value;
        static_assert(!std::is_arithmetic_v<V> && std::is_constructible_v<bool, const V&>,
                      "only references, assets and templates can be required");
        field<Member>(std::move(description));
        info_.fields.back().isEmpty = [needed](const void* self) {
            const T& t = *static_cast<const T*>(self);
            return (!needed || needed(t)) && !static_cast<bool>(t.*Member);
        };
        return *this;
    }

    // The same, without a description (for types no designer sees).
    template <auto Member>
    TypeBuilder& requiredField(std::function<bool(const T&)> needed) {
        return requiredField<Member>(std::string(), std::move(needed));
    }

    // A field reached through accessors (for values kept in a different shape).
    template <class V>
    TypeBuilder& property(std::string name, std::function<V(const T&)> get,
                          std::function<void(T&, const V&)> set, std::string description = {}) {
        info_.fields.push_back(
            FieldInfo{std::move(name), std::move(description),
                      [get](const void* self, const WriteContext& w) {
                          return Codec<V>::write(get(*static_cast<const T*>(self)), w);
                      },
                      [set](void* self, const json& j, ReadContext& c) {
                          V v{};
                          Codec<V>::read(v, j, c);
                          if (!set)
                              return c.error("field is set by the game and cannot be written");
                          if (!c.failed()) set(*static_cast<T*>(self), v);
                      },
                      [] { return Codec<V>::schema(); },
                      [get, set](const void* from, void* to, const ObjectRemap& remap) {
                          if (!set) return;  // computed by the game, not copied
                          V v{};
                          FieldCopy<V>::copy(get(*static_cast<const T*>(from)), v, remap);
                          set(*static_cast<T*>(to), v);
                      }});
        return *this;
    }

    // `description`: one line saying what calling the operation does.
    template <auto Method>
    TypeBuilder& method(std::string name, std::string description = {}) {
        using Info = builder_detail::MemberFn<decltype(Method)>;
        using Args = typename Info::Args;
        constexpr int arity = Info::arity;
        info_.methods.push_back(MethodInfo{
            std::move(name), arity, std::move(description), [](void* self, const json& args) {
                const std::size_t given = args.is_array() ? args.size() : 0;
                if (given != static_cast<std::size_t>(arity))
                    throw std::invalid_argument("takes " + std::to_string(arity) +
                                                " argument(s), " + std::to_string(given) +
                                                " given");
                Args a =
                    builder_detail::argsFromJson<Args>(args, std::make_index_sequence<arity>{});
                std::apply([self](auto&&... x) { (static_cast<T*>(self)->*Method)(x...); }, a);
            }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

// Registers T under `name` from a static initialiser. A type declares its fields and operations in
// a static member, which reaches private members without friends:
//   void Health::describe(TypeBuilder<Health>& t) { t.field<&Health::_hitPoints>("..."); }
//   const TypeRegistration<Health> reg("Health");
// A type whose fields are all public may pass the description in place instead.
template <class T>
struct TypeRegistration {
    explicit TypeRegistration(std::string name)
        : TypeRegistration(std::move(name), [](TypeBuilder<T>& b) { T::describe(b); }) {}

    template <class F>
    TypeRegistration(std::string name, F describe) {
        TypeKind kind = std::is_base_of_v<Component, T> ? TypeKind::Component
                        : std::is_base_of_v<Asset, T>   ? TypeKind::Asset
                                                        : TypeKind::Record;
        TypeRegistry::instance().addType(
            std::move(name), typeid(T), kind, [describe](TypeInfo& info) {
                if constexpr (std::is_base_of_v<Component, T>) {
                    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                        info.createComponent = [] {
                            return std::unique_ptr<Component>(Component::create<T>());
                        };
                    info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
                } else if constexpr (std::is_base_of_v<Asset, T>) {
                    if constexpr (!std::is_abstract_v<T>)
                        info.createAsset = [] { return std::make_shared<T>(); };
                    info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
                }
                if constexpr (std::is_base_of_v<Component, T>)
                    info.writeDefaults = [&info] { return writeNewComponentFields(info); };
                else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                    info.writeDefaults = [] { return writeNewFields<T>(); };
                TypeBuilder<T> b(info);
                describe(b);
            });
    }
};

template <class E>
struct EnumRegistration {
    EnumRegistration(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : members) info.members.emplace_back(n, static_cast<int>(v));
        TypeRegistry::instance().addEnum(typeid(E), std::move(info));
    }
};

// Calls a named operation on a component, as input scripts and bound events do.
void invokeMethod(Component& target, const MethodInfo& method, const json& args = json::array());
// Calls `method` by name when `target` is live and has it; false otherwise. For calls into kinds of
// components that a level may not contain at all.
bool invokeIfPresent(Component* target, std::string_view method, const json& args = json::array());
// The first live component on `object` whose registered type is, or derives from, `typeName`.
Component* findComponentByTypeName(GameObject& object, std::string_view typeName);

}  // namespace engine
