#include "engine/io/canonical_layout.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using nlohmann::json;

constexpr std::size_t kLineWidth = 100;

constexpr std::array kKeyOrder = {
    "name",      "prefab",    "type",   "tag",        "layer",     "active",   "enabled",  "ref",
    "component", "asset",     "method", "target",     "transform", "position", "rotation", "scale",
    "fields",    "overrides", "root",   "components", "children",  "objects",  "scenes"};

std::size_t rank(const std::string& key) {
    const auto it = std::find(kKeyOrder.begin(), kKeyOrder.end(), key);
    return static_cast<std::size_t>(it - kKeyOrder.begin());
}

std::vector<std::string> orderedKeys(const json& object) {
    std::vector<std::string> keys;
    for (auto& [k, v] : object.items()) keys.push_back(k);
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return keys;
}

bool isPlain(const json& v) { return !v.is_object() && !v.is_array(); }

std::string oneLine(const json& v) {
    if (isPlain(v)) return v.dump();
    std::string out;
    if (v.is_array()) {
        for (const json& e : v) out += (out.empty() ? "" : ", ") + oneLine(e);
        return "[" + out + "]";
    }
    for (const std::string& k : orderedKeys(v))
        out += (out.empty() ? "" : ", ") + json(k).dump() + ": " + oneLine(v[k]);
    return "{" + out + "}";
}

// Levels of lists and objects inside `v`: a vector is 1, a reference 1, a component with a
// reference among its fields 3.
int depth(const json& v) {
    if (isPlain(v)) return 0;
    int deepest = 0;
    for (const json& e : v) deepest = std::max(deepest, depth(e));
    return deepest + 1;
}

// `column` is where the value starts; the one after it leaves room for a comma.
bool fitsOneLine(const json& v, std::size_t column) {
    return depth(v) <= 2 && column + oneLine(v).size() + 1 <= kLineWidth;
}

void write(const json& v, const std::string& indent, std::string& out) {
    const auto lineStart = out.rfind('\n');
    const std::size_t column = out.size() - (lineStart == std::string::npos ? 0 : lineStart + 1);
    if (fitsOneLine(v, column)) {
        out += oneLine(v);
        return;
    }
    const std::string inner = indent + "  ";
    const bool array = v.is_array();
    out += array ? "[\n" : "{\n";
    std::size_t i = 0;
    auto item = [&](const json& value, const std::string* key) {
        out += inner;
        if (key) out += json(*key).dump() + ": ";
        write(value, inner, out);
        out += ++i < v.size() ? ",\n" : "\n";
    };
    if (array)
        for (const json& e : v) item(e, nullptr);
    else
        for (const std::string& k : orderedKeys(v)) item(v[k], &k);
    out += indent + (array ? "]" : "}");
}

}  // namespace

std::string canonicalLayout(const json& document) {
    std::string out;
    write(document, "", out);
    return out + "\n";
}

}  // namespace engine
