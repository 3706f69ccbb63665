/*
 * Copies a JSON document into ordered_json, which keeps insertion order, so that the order of
 * insertion here becomes the order of keys on output. canonicalKeyOrder tells the kind of document
 * from its top-level keys and passes each part to the function for its place: objects, components,
 * overrides or typed fields. They all go through ordered, which changes the order of keys but
 * drops none. A part with an unexpected shape falls back to plainOrder, so malformed documents are
 * carried over as well.
 */
#include "engine/io/canonical_layout_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Names = std::vector<std::string>;

const Names kObjectKeys = {"prefab",    "name",      "tag",        "layer",   "active",
                           "transform", "overrides", "components", "children"};
const Names kTransformKeys = {"position", "rotation", "scale"};
const Names kComponentKeys = {"type", "enabled", "fields"};
// References, asset links and bound calls, wherever they sit: a reference reads
// {ref, component}, a bound call {target, component, method}.
const Names kValueKeys = {"ref", "target", "component", "method", "args", "asset"};

// `first` in its own order, then the object's other keys alphabetically (the map's order).
Names keysInOrder(const json& object, const Names& first) {
    Names keys;
    for (const std::string& k : first)
        if (object.contains(k)) keys.push_back(k);
    // With `first` as type, enabled, fields and an object holding enabled, extra and type, the
    // result is type, enabled, extra. Names in `first` that the object lacks are left out.
    for (auto& [k, v] : object.items())
        if (std::find(first.begin(), first.end(), k) == first.end()) keys.push_back(k);
    return keys;
}

template <class Child>
ordered_json ordered(const json& object, const Names& first, Child child) {
    ordered_json out = ordered_json::object();
    // Indexing a const json needs the key to exist, which holds because keysInOrder returns only
    // keys found in `object`.
    for (const std::string& k : keysInOrder(object, first)) out[k] = child(k, object[k]);
    return out;
}

// Items keep their places, since order in a list carries meaning; only the keys inside them are
// rearranged.
template <class Item>
ordered_json eachItem(const json& array, Item item) {
    ordered_json out = ordered_json::array();
    for (const json& e : array) out.push_back(item(e));
    return out;
}

// Anywhere the format says nothing more: references and bound calls in their reading order.
ordered_json plainOrder(const json& v) {
    if (v.is_array()) return eachItem(v, plainOrder);
    if (!v.is_object()) return v;
    return ordered(v, kValueKeys, [](const std::string&, const json& e) { return plainOrder(e); });
}

// The record type a field holds, alone or in a list: its schema points at the record's
// definition.
const TypeInfo* recordTypeIn(const json& schema) {
    // Searches the schema depth first and returns the first record it meets. A "$ref" ending in
    // "/Wave" looks up "Wave"; without a slash, npos + 1 wraps to 0 and the whole string is the
    // name. A reference to a type that is not a record is passed over and the search goes on.
    if (schema.is_object()) {
        if (auto it = schema.find("$ref"); it != schema.end() && it->is_string()) {
            const std::string ref = it->get<std::string>();
            const auto slash = ref.rfind('/');
            const TypeInfo* t = TypeRegistry::instance().find(ref.substr(slash + 1));
            if (t && t->kind == TypeKind::Record) return t;
        }
    }
    if (schema.is_object() || schema.is_array())
        for (const json& e : schema)
            if (const TypeInfo* t = recordTypeIn(e)) return t;
    return nullptr;
}

// Calls itself for fields that hold records, so nested records follow their own registered order
// too. With no known type there is no order to follow, and plainOrder takes over.
ordered_json fieldsOrder(const json& fields, const TypeInfo* type) {
    if (!fields.is_object() || !type) return plainOrder(fields);
    Names registered;
    for (const FieldInfo& f : type->fields) registered.push_back(f.name);
    return ordered(fields, registered, [type](const std::string& name, const json& value) {
        const FieldInfo* field = type->field(name);
        // A field the type does not know, or one without a schema, has no record and gets the
        // plain order.
        const TypeInfo* record = field && field->schema ? recordTypeIn(field->schema()) : nullptr;
        if (!record) return plainOrder(value);
        if (value.is_array())
            return eachItem(value, [record](const json& e) { return fieldsOrder(e, record); });
        return fieldsOrder(value, record);
    });
}

// Null for a name that is not a string as well as for an unknown type; fieldsOrder accepts null.
const TypeInfo* typeNamed(const json& name) {
    return name.is_string() ? TypeRegistry::instance().find(name.get<std::string>()) : nullptr;
}

ordered_json componentOrder(const json& component) {
    if (!component.is_object()) return plainOrder(component);
    // A missing "type" yields a null value, which typeNamed turns into no type. The object check
    // above must come first, because value() throws on anything but an object.
    const TypeInfo* type = typeNamed(component.value("type", json()));
    return ordered(component, kComponentKeys, [type](const std::string& k, const json& v) {
        return k == "fields" ? fieldsOrder(v, type) : plainOrder(v);
    });
}

// "Type" or "Child/Path:Type" to that component's fields.
ordered_json overridesOrder(const json& overrides) {
    if (!overrides.is_object()) return plainOrder(overrides);
    // The empty list puts all override keys in alphabetical order. The type is what follows the
    // last colon: "Arm/Hand:Light" gives "Light", and a key without a colon is the type name
    // itself.
    return ordered(overrides, {}, [](const std::string& key, const json& fields) {
        const auto colon = key.rfind(':');
        return fieldsOrder(fields,
                           typeNamed(colon == std::string::npos ? key : key.substr(colon + 1)));
    });
}

// Recurses through "children", so each level of the hierarchy gets the same order. A "components"
// or "children" value that is not a list is copied in plain order.
ordered_json objectOrder(const json& object) {
    if (!object.is_object()) return plainOrder(object);
    return ordered(object, kObjectKeys, [](const std::string& k, const json& v) -> ordered_json {
        if (k == "transform" && v.is_object())
            return ordered(v, kTransformKeys,
                           [](const std::string&, const json& e) { return plainOrder(e); });
        if (k == "overrides") return overridesOrder(v);
        if (k == "components" && v.is_array()) return eachItem(v, componentOrder);
        if (k == "children" && v.is_array()) return eachItem(v, objectOrder);
        return plainOrder(v);
    });
}

}  // namespace

ordered_json canonicalKeyOrder(const json& document) {
    if (!document.is_object()) return plainOrder(document);
    // The tests run in this order: a document with "objects" is treated as a scene even if it also
    // has "scenes" or "type".
    if (document.contains("objects"))
        return ordered(document, {"name", "objects"}, [](const std::string& k, const json& v) {
            return k == "objects" && v.is_array() ? eachItem(v, objectOrder) : plainOrder(v);
        });
    if (document.contains("scenes")) return plainOrder(document);
    // A prefab's root is an object; an asset's fields follow its type.
    const TypeInfo* type = typeNamed(document.value("type", json()));
    return ordered(document, {"type", "root", "fields"},
                   [type](const std::string& k, const json& v) {
                       if (k == "root") return objectOrder(v);
                       if (k == "fields") return fieldsOrder(v, type);
                       return plainOrder(v);
                   });
}

}  // namespace engine
