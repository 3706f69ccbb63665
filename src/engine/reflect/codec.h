/*
 * Converts C++ values to JSON and back, picking the conversion from the static type at compile
 * time. Reads return nothing: bad input is added to the ReadContext, which the caller asks whether
 * anything failed, while reading an unregistered record or enumeration throws. Vectors, optionals
 * and records pass their contents on to the codecs for those contents, and vectors and records
 * open a Scope per element or key so that an error names the exact spot. A record takes its fields
 * from the registry, whose entries built by TypeBuilder call back into Codec for each member's
 * type.
 */
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/context.h"
#include "engine/reflect/type_registry.h"
#include "engine/reflect/values.h"

namespace engine {

// How one C++ value kind maps to JSON: read (with errors into the context), write, and its schema.
// Records (nested serializable structs such as a stack record) fall through to the primary
// template, which uses their registered fields.
template <class T, class Enable = void>
struct Codec {
    static void read(T& v, const json& j, ReadContext& c);
    static json write(const T& v, const WriteContext& w);
    static json schema();
};

namespace codec_detail {
// Sets out only when it returns true, so callers test the result before they use the number.
inline bool number(const json& j, ReadContext& c, double& out) {
    if (!j.is_number()) {
        c.error("expected a number");
        return false;
    }
    out = j.get<double>();
    return true;
}
// Needs out to point at n consecutive floats; the vector codecs pass the address of x and count on
// the other components following it.
bool readFloats(const json& j, ReadContext& c, float* out, std::size_t n);
// False after reporting when `d` is beyond what a float holds.
bool fitsFloat(double d, ReadContext& c);
// False after reporting each key of `j` that is not in `allowed`.
bool onlyKeys(const json& j, std::initializer_list<std::string_view> allowed, ReadContext& c);
json floatArraySchema(std::size_t n);
// Writes floats with the precision a 32-bit float has, so dumps read cleanly.
json cleanFloat(float f);
Component* findComponent(GameObject& go, std::string_view typeName);
}  // namespace codec_detail

template <>
struct Codec<bool> {
    static void read(bool& v, const json& j, ReadContext& c) {
        if (!j.is_boolean()) return c.error("expected true or false");
        v = j.get<bool>();
    }
    static json write(bool v, const WriteContext&) { return v; }
    // nlohmann turns a braced list into an object when every element is a pair that starts with a
    // string, so the doubled braces give an object with one key, not an array.
    static json schema() { return {{"type", "boolean"}}; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& v, const json& j, ReadContext& c) {
        double d;
        if (!codec_detail::number(j, c, d)) return;
        // The value arrives as a double, so 3.0 is taken as 3 while 3.5 is refused.
        if (d != std::floor(d)) return c.error("expected a whole number");
        // For an 8-bit unsigned T, 255 is stored, but 256 is reported with the range 0..255 and v
        // keeps its old value.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            return c.error("number out of range (" + std::to_string(std::numeric_limits<T>::min()) +
                           ".." + std::to_string(std::numeric_limits<T>::max()) + ")");
        v = static_cast<T>(d);
    }
    static json write(T v, const WriteContext&) { return v; }
    static json schema() {
        if constexpr (std::is_unsigned_v<T>)
            return {{"type", "integer"}, {"minimum", 0}};
        else
            return {{"type", "integer"}};
    }
};

template <>
struct Codec<float> {
    static void read(float& v, const json& j, ReadContext& c) {
        double d;
        // The order matters: d has no value until number succeeds. Either helper reports its own
        // failure, and v then stays as it was.
        if (codec_detail::number(j, c, d) && codec_detail::fitsFloat(d, c))
            v = static_cast<float>(d);
    }
    static json write(float v, const WriteContext&) { return codec_detail::cleanFloat(v); }
    static json schema() { return {{"type", "number"}}; }
};

template <>
struct Codec<std::string> {
    static void read(std::string& v, const json& j, ReadContext& c) {
        if (!j.is_string()) return c.error("expected a string");
        v = j.get<std::string>();
    }
    static json write(const std::string& v, const WriteContext&) { return v; }
    static json schema() { return {{"type", "string"}}; }
};

template <>
struct Codec<glm::vec2> {
    static void read(glm::vec2& v, const json& j, ReadContext& c) {
        codec_detail::readFloats(j, c, &v.x, 2);
    }
    static json write(const glm::vec2& v, const WriteContext&) {
        return {codec_detail::cleanFloat(v.x), codec_detail::cleanFloat(v.y)};
    }
    static json schema() { return codec_detail::floatArraySchema(2); }
};

template <>
struct Codec<glm::vec3> {
    static void read(glm::vec3& v, const json& j, ReadContext& c) {
        codec_detail::readFloats(j, c, &v.x, 3);
    }
    static json write(const glm::vec3& v, const WriteContext&) {
        return {codec_detail::cleanFloat(v.x), codec_detail::cleanFloat(v.y),
                codec_detail::cleanFloat(v.z)};
    }
    static json schema() { return codec_detail::floatArraySchema(3); }
};

// Rotations are Euler degrees in files.
template <>
struct Codec<glm::quat> {
    static void read(glm::quat& v, const json& j, ReadContext& c);
    static json write(const glm::quat& v, const WriteContext& w);
    static json schema() { return codec_detail::floatArraySchema(3); }
};

template <>
struct Codec<Color> {
    static void read(Color& v, const json& j, ReadContext& c);
    static json write(const Color& v, const WriteContext&);
    static json schema();
};

template <>
struct Codec<Color32> {
    static void read(Color32& v, const json& j, ReadContext& c);
    static json write(const Color32& v, const WriteContext&);
    static json schema() { return {{"type", "string"}, {"pattern", "^#[0-9A-Fa-f]{8}$"}}; }
};

template <>
struct Codec<LayerMask> {
    static void read(LayerMask& v, const json& j, ReadContext& c);
    static json write(const LayerMask& v, const WriteContext&);
    static json schema() {
        return {{"type", "array"},
                {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}};
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const EnumInfo& info() {
        // A missing registration is an error in the program, not in the file, so it throws instead
        // of being reported through the context.
        const EnumInfo* e = TypeRegistry::instance().findEnum(typeid(E));
        if (!e) throw std::logic_error("enumeration is not registered");
        return *e;
    }
    static void read(E& v, const json& j, ReadContext& c) {
        if (!j.is_string()) return c.error("expected a member name of " + info().name);
        const int* value = info().valueOf(j.get<std::string>());
        if (!value)
            return c.error("\"" + j.get<std::string>() + "\" is not a member of " + info().name);
        v = static_cast<E>(*value);
    }
    static json write(E v, const WriteContext&) {
        // The registry keeps members as int, so the value is converted before the lookup; one that
        // matches no member is written as its number.
        const std::string* n = info().nameOf(static_cast<int>(v));
        return n ? json(*n) : json(static_cast<int>(v));
    }
    static json schema() {
        json names = json::array();
        for (auto& [n, value] : info().members) names.push_back(n);
        return {{"enum", names}};
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void read(std::optional<T>& v, const json& j, ReadContext& c) {
        if (j.is_null()) return v.reset();
        // A fresh T is read, not the old contents, so record fields the JSON leaves out get T's
        // defaults. The result is stored even after an error: a string given for an optional int
        // reports the problem and leaves 0 in v.
        T value{};
        Codec<T>::read(value, j, c);
        v = value;
    }
    static json write(const std::optional<T>& v, const WriteContext& w) {
        return v ? Codec<T>::write(*v, w) : json(nullptr);
    }
    static json schema() { return {{"anyOf", {Codec<T>::schema(), {{"type", "null"}}}}}; }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(std::vector<T>& v, const json& j, ReadContext& c) {
        if (!j.is_array()) return c.error("expected an array");
        // Elements go into a separate vector of the final size, which replaces v at the end. A bad
        // element does not stop the loop, so one pass reports them all: [1, "x", 3] read as ints
        // gives 1, 0, 3 and one error at index 1.
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(c, i);
            // std::vector<bool> hands out proxies, which cannot bind to the bool& that read takes,
            // so the value goes through a local.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                Codec<bool>::read(b, j[i], c);
                out[i] = b;
            } else {
                Codec<T>::read(out[i], j[i], c);
            }
        }
        v = std::move(out);
    }
    static json write(const std::vector<T>& v, const WriteContext& w) {
        json out = json::array();
        for (const auto& e : v) out.push_back(Codec<T>::write(e, w));
        return out;
    }
    static json schema() { return {{"type", "array"}, {"items", Codec<T>::schema()}}; }
};

json referenceSchema();

template <class T>
struct Codec<Ref<T>> {
    static void read(Ref<T>& v, const json& j, ReadContext& c) {
        // Cleared first, so null and every failure below leave the reference empty rather than
        // pointing at its former target.
        v.reset();
        if (j.is_null()) return;
        if (!j.is_object()) return c.error("expected a reference {\"ref\": path}");
        Object* target = c.resolveTarget(j);
        if (!target) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* go = dynamic_cast<GameObject*>(target)) return v.reset(go);
            // A component is accepted where an object is wanted and stands for the object it sits
            // on.
            if (auto* comp = dynamic_cast<Component*>(target)) return v.reset(&comp->gameObject());
            return c.error("reference does not name a scene object");
        } else {
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                // The component key is optional: with a type name the lookup goes by name, and
                // without one, or when it is not a string, by the C++ type T.
                const std::string want = j.contains("component") && j["component"].is_string()
                                             ? j["component"].get<std::string>()
                                             : std::string();
                T* found = nullptr;
                if (want.empty()) {
                    found = go->getComponent<T>();
                } else if (Component* comp = codec_detail::findComponent(*go, want)) {
                    // A matching name is not enough, since the field can only hold a T: naming
                    // "Transform" in a field for an unrelated component type ends in the error
                    // below.
                    found = dynamic_cast<T*>(comp);
                    if (!found)
                        return c.error("component " + want +
                                       " is not of the type this field holds");
                }
                if (!found && want.empty())
                    return c.error("object " + go->path() +
                                   " has no component of the type this field holds");
                // Reached only with a name that matched nothing; the object's own component types
                // are the candidates for the spelling hint.
                if (!found) {
                    std::vector<std::string> has;
                    for (const auto& comp : go->components()) has.push_back(comp->typeName());
                    return c.error("object " + go->path() + " has no " + want +
                                   c.suggestion(want, has));
                }
                return v.reset(found);
            }
            if (T* exact = dynamic_cast<T*>(target)) return v.reset(exact);
            c.error("reference is of the wrong type");
        }
    }
    static json write(const Ref<T>& v, const WriteContext& w) {
        T* p = v.get();
        if (!p) return nullptr;
        // The dynamic cast lets T be a type that does not derive from Object, as long as the
        // object behind it does.
        return w.reference(dynamic_cast<const Object*>(p));
    }
    static json schema() { return referenceSchema(); }
};

// A data-relative file path, as asset references and prefab instances hold.
json dataPathSchema();
json assetSchema();

template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void read(std::shared_ptr<T>& v, const json& j, ReadContext& c) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
            return c.error("expected an asset reference {\"asset\": path}");
        // Extra keys are refused before the asset is looked up, which leaves v null.
        if (!codec_detail::onlyKeys(j, {"asset"}, c)) return;
        auto a = c.resolveAsset(j["asset"].get<std::string>());
        if (!a) return;
        // The context returns the base type; the cast yields null when the asset is of another
        // kind, so a mismatch ends as an error and an empty v.
        v = std::dynamic_pointer_cast<T>(a);
        if (!v)
            c.error("asset " + j["asset"].get<std::string>() +
                    " is not of the type this field holds");
    }
    static json write(const std::shared_ptr<T>& v, const WriteContext& w) {
        return w.asset(v.get());
    }
    static json schema() { return assetSchema(); }
};

// Records: registered structs read field by field.
template <class T, class Enable>
void Codec<T, Enable>::read(T& v, const json& j, ReadContext& c) {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(T));
    if (!t) throw std::logic_error("record type is not registered");
    if (!j.is_object()) return c.error("expected an object of " + t->name);
    // The loop follows the keys in the JSON, not the registered fields, so a field the file omits
    // keeps the value v already had. An unknown key is reported and skipped, and the remaining
    // keys are still read.
    for (auto& [key, value] : j.items()) {
        // Opened before the lookup so that an unknown key is reported at its own pointer, not at
        // the enclosing record's.
        ReadContext::Scope s(c, key);
        const FieldInfo* f = t->field(key);
        if (!f) {
            std::vector<std::string> names;
            for (const FieldInfo& known : t->fields) names.push_back(known.name);
            c.error("unknown field \"" + key + "\" of " + t->name + c.suggestion(key, names));
            continue;
        }
        // The field functions take void* and cast it back to T, so the address passed must be that
        // of a T object.
        f->read(&v, value, c);
    }
}

template <class T, class Enable>
json Codec<T, Enable>::write(const T& v, const WriteContext& w) {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(T));
    if (!t) throw std::logic_error("record type is not registered");
    json out = json::object();
    for (auto& f : t->fields) out[f.name] = f.write(&v, w);
    return out;
}

template <class T, class Enable>
json Codec<T, Enable>::schema() {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(T));
    // Unlike read and write, this does not throw for an unregistered type and describes it only as
    // some object.
    if (!t) return {{"type", "object"}};
    // Points at a shared definition instead of expanding the fields, so a record holding a vector
    // of itself does not recurse forever. The document that embeds this must define the name under
    // $defs.
    return {{"$ref", "#/$defs/" + t->name}};
}

}  // namespace engine
