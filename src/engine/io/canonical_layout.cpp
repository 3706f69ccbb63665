#include "engine/io/canonical_layout.h"

#include <algorithm>

#include "engine/io/canonical_layout_order.h"

namespace engine {

namespace {

using nlohmann::ordered_json;

constexpr std::size_t kLineWidth = 120;
// Below this many levels every value is written on one line: a file nested hundreds deep would
// otherwise grow by its depth in indentation on every line, far past what any reader takes in.
// No file the game ships comes near it.
constexpr std::size_t kDeepestIndented = 24;

bool isPlain(const ordered_json& v) { return !v.is_object() && !v.is_array(); }

// Objects keep a space inside their braces, lists do not: `{ "ref": "/A" }`, `[1, 2, 3]`.
std::string oneLine(const ordered_json& v) {
    if (isPlain(v)) return v.dump();
    std::string out;
    if (v.is_array()) {
        for (const ordered_json& e : v) out += (out.empty() ? "" : ", ") + oneLine(e);
        return "[" + out + "]";
    }
    for (auto& [k, e] : v.items())
        out += (out.empty() ? "" : ", ") + ordered_json(k).dump() + ": " + oneLine(e);
    return out.empty() ? "{}" : "{ " + out + " }";
}

// A vector, a rotation or a colour reads as one value wherever it sits.
bool isSmallVector(const ordered_json& v) {
    return v.is_array() && v.size() <= 4 &&
           std::all_of(v.begin(), v.end(), [](const ordered_json& e) { return e.is_number(); });
}

// Levels of lists and objects inside `v`, a vector counting as a plain value: a reference is 1,
// a component with plain fields 2, a component with a reference among its fields 3.
int depth(const ordered_json& v) {
    if (isPlain(v) || isSmallVector(v)) return 0;
    int deepest = 0;
    for (const ordered_json& e : v) deepest = std::max(deepest, depth(e));
    return deepest + 1;
}

// `column` is where the value starts; the one after it leaves room for a comma. A plain value
// has no other way to be written, however long.
bool fitsOneLine(const ordered_json& v, std::size_t column) {
    if (isPlain(v) || isSmallVector(v)) return true;
    return depth(v) <= 2 && column + oneLine(v).size() + 1 <= kLineWidth;
}

void write(const ordered_json& v, const std::string& indent, std::string& out) {
    const auto lineStart = out.rfind('\n');
    const std::size_t column = out.size() - (lineStart == std::string::npos ? 0 : lineStart + 1);
    if (indent.size() / 2 >= kDeepestIndented || fitsOneLine(v, column)) {
        out += oneLine(v);
        return;
    }
    const std::string inner = indent + "  ";
    const bool array = v.is_array();
    out += array ? "[\n" : "{\n";
    std::size_t i = 0;
    auto item = [&](const ordered_json& value, const std::string* key) {
        out += inner;
        if (key) out += ordered_json(*key).dump() + ": ";
        write(value, inner, out);
        out += ++i < v.size() ? ",\n" : "\n";
    };
    if (array)
        for (const ordered_json& e : v) item(e, nullptr);
    else
        for (auto& [k, e] : v.items()) item(e, &k);
    out += indent + (array ? "]" : "}");
}

}  // namespace

std::string canonicalLayout(const nlohmann::json& document) {
    std::string out;
    write(canonicalKeyOrder(document), "", out);
    return out + "\n";
}

}  // namespace engine
