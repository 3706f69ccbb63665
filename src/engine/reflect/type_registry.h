#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/context.h"

namespace engine {

class Component;
class GameObject;
class Asset;
class ObjectRemap;

enum class TypeKind { Component, Asset, Record };

// One serialized field: read from and written to JSON through the value's codec.
struct FieldInfo {
    std::string name;
    // One line for designers: what the field does in the game (shown by the schema, validate
    // and the inspector).
    std::string description;
    std::function<json(const void* self, const WriteContext&)> write;
    std::function<void(void* self, const json&, ReadContext&)> read;
    std::function<json()> schema;
    // Copies the value from one object to another of the same type, remapping references.
    std::function<void(const void* from, void* to, const ObjectRemap&)> copy;
    // Scene set-up the game relies on without testing it: when `isEmpty` is given, the field is
    // required and an empty value is reported when the scene is loaded.
    std::function<bool(const void* self)> isEmpty = {};
    // The numbers the field may hold, when it documents a range: validate reports a value
    // outside them, the schema carries them, the inspector refuses them.
    std::optional<double> minimum = {};
    std::optional<double> maximum = {};

    // "-4 is outside the allowed range (0 or more)" for a number outside the range; "" otherwise.
    std::string rangeProblem(const json& value) const;
};

// A public operation callable by name (bound events, input scripts, animation events).
struct MethodInfo {
    std::string name;
    int arity = 0;
    std::string description;
    // Throws std::invalid_argument when the arguments do not fit.
    std::function<void(void* self, const json& args)> invoke;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;    // base fields first
    std::vector<MethodInfo> methods;  // own and inherited
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::function<void*(Component*)> fromComponent;
    std::function<void*(Asset*)> fromAsset;
    // Every field of a freshly constructed instance, by name; unset for types that cannot be
    // constructed on their own.
    std::function<json()> writeDefaults;

    const FieldInfo* field(std::string_view n) const;
    // What each field holds before a file sets it, by field name (empty when unknown). Built on
    // first use and kept, so the defaults are written once, by the class itself.
    const json& defaults() const;
    const MethodInfo* method(std::string_view n) const;
    // Overloads share a name: picks the one taking `arity` arguments, else the first of that
    // name, so a call with the wrong count still reports what the operation takes.
    const MethodInfo* method(std::string_view n, std::size_t arity) const;
    bool isA(std::string_view typeName) const;

  private:
    mutable std::optional<json> defaults_;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    const std::string* nameOf(int value) const;
    const int* valueOf(std::string_view name) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name);
    const TypeInfo* findByType(std::type_index type);
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    std::vector<const TypeInfo*> all();

    // Registration (static initialisers); types are built on first lookup so that a derived type
    // may register before its base.
    void addType(std::string name, std::type_index type, TypeKind kind,
                 std::function<void(TypeInfo&)> describe);
    void addEnum(std::type_index type, EnumInfo info);
    // Base links, resolved when building.
    void setBase(TypeInfo& derived, std::type_index base, std::function<void*(void*)> toBase);

  private:
    void build();
    void buildOne(std::size_t index);

    struct Pending {
        std::string name;
        std::type_index type;
        TypeKind kind;
        std::function<void(TypeInfo&)> describe;
        bool built = false;
        bool building = false;
    };
    struct BaseLink {
        std::type_index base;
        std::function<void*(void*)> toBase;
    };
    std::vector<Pending> pending_;
    std::deque<TypeInfo> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<TypeInfo*, BaseLink> baseLinks_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    bool dirty_ = false;
};

}  // namespace engine
