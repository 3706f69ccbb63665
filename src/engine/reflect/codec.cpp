/*
 * Reads and writes engine values as JSON and describes their accepted shape as schemas. Readers
 * report bad input through the context instead of throwing. A bad quaternion or colour leaves the
 * old value in place, while a layer mask keeps its valid entries. Float output goes through
 * cleanFloat, which trades digits for short, steady text.
 */
#include "engine/reflect/codec.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/transform.h"

namespace engine {

namespace codec_detail {

// Checks length, types and ranges in full before writing, so out is either filled with n floats or
// untouched. The caller must provide room for n.
bool readFloats(const json& j, ReadContext& c, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) {
        c.error("expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    // Every type is checked before any range, because get<double> throws on a value that is not a
    // number.
    for (std::size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) {
            ReadContext::Scope s(c, i);
            c.error("expected a number");
            return false;
        }
    for (std::size_t i = 0; i < n; ++i) {
        ReadContext::Scope s(c, i);
        if (!fitsFloat(j[i].get<double>(), c)) return false;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
}

bool fitsFloat(double d, ReadContext& c) {
    // Tested as a double, since converting one beyond a float's range is undefined. NaN fails the
    // comparison too and is reported.
    if (std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())) return true;
    c.error("number out of range (a 32-bit float: at most about 3.4e38 either way)");
    return false;
}

// Reports every unknown key rather than stopping at the first. The value must be an object.
bool onlyKeys(const json& j, std::initializer_list<std::string_view> allowed, ReadContext& c) {
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        ReadContext::Scope s(c, key);
        c.error("unknown key \"" + key + "\"");
        ok = false;
    }
    return ok;
}

json floatArraySchema(std::size_t n) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

json cleanFloat(float f) {
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // Six significant digits hide the noise of widening: 0.1f is about 0.100000001 as a double,
    // but prints as "0.1". Larger numbers lose digits as well: 123456789 comes out as 123457000.
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
    double d = std::strtod(buf, nullptr);
    if (d == 0.0) d = 0.0;  // no "-0" in dumps
    // Whole numbers are written as integers, so 3.0 gives 3. The bound keeps the cast well inside
    // the integer's range.
    if (d == std::floor(d) && std::abs(d) < 1e9) return static_cast<long long>(d);
    return d;
}

// Returns the first component, in the object's own order, that is not destroyed and whose type
// passes isA for the name, or null if there is none.
Component* findComponent(GameObject& go, std::string_view typeName) {
    for (auto& comp : go.components()) {
        if (comp->life().destroyed) continue;
        const TypeInfo* t = TypeRegistry::instance().findByType(typeid(*comp));
        if (t && t->isA(typeName)) return comp.get();
    }
    return nullptr;
}

}  // namespace codec_detail

// Rotations are stored as three Euler angles in degrees, and v changes only if all three are
// valid.
void Codec<glm::quat>::read(glm::quat& v, const json& j, ReadContext& c) {
    glm::vec3 e;
    if (codec_detail::readFloats(j, c, &e.x, 3)) v = quatFromEulerDegrees(e);
}

json Codec<glm::quat>::write(const glm::quat& v, const WriteContext& w) {
    return Codec<glm::vec3>::write(eulerDegreesFromQuat(v), w);
}

void Codec<Color>::read(Color& v, const json& j, ReadContext& c) {
    float f[4] = {1, 1, 1, 1};
    // Three numbers mean an opaque colour with alpha 1. Any other length goes on to the check for
    // four, which reports it.
    if (j.is_array() && j.size() == 3) {
        if (codec_detail::readFloats(j, c, f, 3)) v = {f[0], f[1], f[2], 1.f};
        return;
    }
    if (codec_detail::readFloats(j, c, f, 4)) v = {f[0], f[1], f[2], f[3]};
}

json Codec<Color>::write(const Color& v, const WriteContext&) {
    using codec_detail::cleanFloat;
    return {cleanFloat(v.r), cleanFloat(v.g), cleanFloat(v.b), cleanFloat(v.a)};
}

json Codec<Color>::schema() {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}};
}

void Codec<Color32>::read(Color32& v, const json& j, ReadContext& c) {
    if (!j.is_string()) return c.error("expected a colour \"#RRGGBBAA\"");
    const std::string s = j.get<std::string>();
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    // Length is checked before the loop indexes the string: one "#" and eight hex digits, so alpha
    // cannot be left out.
    if (s.size() != 9 || s[0] != '#') return c.error("expected a colour \"#RRGGBBAA\"");
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        // Byte i sits at characters 1 + 2i and 2 + 2i. In "#FF8000FF", i = 1 reads "8" and "0",
        // giving 8 * 16 + 0 = 128.
        int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return c.error("expected a colour \"#RRGGBBAA\"");
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    v = {bytes[0], bytes[1], bytes[2], bytes[3]};
}

json Codec<Color32>::write(const Color32& v, const WriteContext&) {
    // Room for "#", eight digits and the closing zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", v.r, v.g, v.b, v.a);
    return std::string(buf);
}

void Codec<LayerMask>::read(LayerMask& v, const json& j, ReadContext& c) {
    if (!j.is_array()) return c.error("expected a list of layer numbers");
    LayerMask m;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        if (!j[i].is_number_integer() || j[i].get<std::int64_t>() < 0 ||
            j[i].get<std::int64_t>() > 31) {
            c.error("expected a layer number 0..31");
            continue;
        }
        // Layers 0 and 3 give bits 1 + 8 = 9. A repeated layer sets the same bit again and changes
        // nothing.
        m.bits |= 1u << j[i].get<int>();
    }
    v = m;
}

json Codec<LayerMask>::write(const LayerMask& v, const WriteContext&) {
    json out = json::array();
    // Goes up through the bits, so the list comes out sorted and without repeats: [3, 0, 3] is
    // written back as [0, 3].
    for (int i = 0; i < 32; ++i)
        if (v.contains(i)) out.push_back(i);
    return out;
}

// Null or an object rather than a choice of two schemas, so a wrong value is reported as what
// it is instead of as "matches none of the alternatives".
json referenceSchema() {
    // Only "ref" is required; "component" may be left out, and any other key is refused.
    return {{"type", {"object", "null"}},
            {"properties", {{"ref", {{"type", "string"}}}, {"component", {{"type", "string"}}}}},
            {"required", {"ref"}},
            {"additionalProperties", false}};
}

// The pattern refuses "a/../b" but allows "a..b/c", where the dots are part of a name.
// Backslashes, colons and the empty string fail as well.
json dataPathSchema() {
    // Relative, with "/", never climbing out with "..": what the loader accepts.
    return {{"type", "string"}, {"pattern", R"(^(?!/)(?!(.*/)?\.\.(/|$))[^\\:]+$)"}};
}

json assetSchema() {
    return {{"type", {"object", "null"}},
            {"properties", {{"asset", dataPathSchema()}}},
            {"required", {"asset"}},
            {"additionalProperties", false}};
}

}  // namespace engine
