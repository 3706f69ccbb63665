/*
 * Rewrites the problem messages about one document: sorts them by file and pointer, adds names and
 * found values, drops equal neighbours and limits repeats. Each message is split into file,
 * pointer and text, and the pointer is cut into steps both for ordering and for walking the
 * document. Sorting has to come first, since duplicate removal compares only neighbours and the
 * limit keeps the earliest problems of each kind.
 */
#include "engine/io/problem_report.h"

#include <algorithm>
#include <cctype>

#include "engine/io/problem_limit.h"
#include "engine/io/validate_hint.h"

namespace engine {

namespace {

struct Problem {
    std::string file, pointer, what;
};

// "FILE: /pointer: what"; a problem in another form keeps an empty pointer and sorts first.
Problem split(const std::string& text) {
    const auto start = text.find(": /");
    if (start == std::string::npos) return {"", "", text};
    const auto end = text.find(": ", start + 2);
    if (end == std::string::npos) return {"", "", text};
    return {text.substr(0, start), text.substr(start + 2, end - start - 2), text.substr(end + 2)};
}

// Starts after the leading slash. An empty step in the middle is kept but one at the end is not:
// "/a//b" gives "a", "" and "b", while "/a/" gives only "a".
std::vector<std::string> tokens(const std::string& pointer) {
    std::vector<std::string> out;
    std::size_t at = 1;
    while (at <= pointer.size()) {
        const auto next = std::min(pointer.find('/', at), pointer.size());
        if (next > at || next < pointer.size()) out.push_back(pointer.substr(at, next - at));
        at = next + 1;
    }
    return out;
}

bool isIndex(const std::string& token) {
    // Nine digits at most keep std::stoul in range for the callers; a longer run of digits is
    // treated as a plain name.
    return !token.empty() && token.size() < 10 &&
           std::all_of(token.begin(), token.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Numbered steps compare as numbers, so /objects/10 comes after /objects/9.
bool pointerBefore(const std::string& a, const std::string& b) {
    const auto ta = tokens(a), tb = tokens(b);
    for (std::size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
        if (ta[i] == tb[i]) continue;
        if (isIndex(ta[i]) && isIndex(tb[i])) return std::stoul(ta[i]) < std::stoul(tb[i]);
        return ta[i] < tb[i];
    }
    // When one pointer continues the other, the shorter comes first, so /objects/3 precedes
    // /objects/3/name.
    return ta.size() < tb.size();
}

// A name wins over a type. With neither as a string the result is empty, and namedPointer() then
// adds no label.
std::string nameOf(const nlohmann::json& node) {
    if (!node.is_object()) return "";
    for (const char* key : {"name", "type"})
        if (node.contains(key) && node[key].is_string()) return node[key].get<std::string>();
    return "";
}

std::string kindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string text = v.get<std::string>();
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            return "the text \"" + text + "\"";
        }
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(v.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return v.dump();
    }
}

// The pointer again, with the name of each object (or the type of each component) reached
// through a list, and the value found at its end.
std::string namedPointer(const nlohmann::json& document, const std::string& pointer,
                         const nlohmann::json** found) {
    std::string out;
    const nlohmann::json* node = &document;
    for (const std::string& t : tokens(pointer)) {
        out += "/" + t;
        // Once a step leads nowhere, the remaining steps are still written, without names, and
        // `found` ends up null.
        if (!node) continue;
        if (node->is_array() && isIndex(t) && std::stoul(t) < node->size()) {
            node = &(*node)[std::stoul(t)];
            if (const std::string name = nameOf(*node); !name.empty()) out += " (" + name + ")";
        } else if (node->is_object() && node->contains(t)) {
            node = &(*node)[t];
        } else {
            node = nullptr;
        }
    }
    *found = node;
    return out.empty() ? "/" : out;
}

}  // namespace

void explainProblems(const std::string& file, const nlohmann::json& document,
                     std::vector<std::string>& problems) {
    std::vector<Problem> parsed;
    for (const std::string& text : problems) parsed.push_back(split(text));
    // The sort is stable, so problems at the same location keep the order they were reported in.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : pointerBefore(a.pointer, b.pointer);
    });
    problems.clear();
    for (const Problem& p : parsed) {
        if (p.file != file) {
            // A message that could not be split has an empty file and goes back as it was; the
            // others are joined again from their three parts.
            problems.push_back(p.file.empty() ? p.what : p.file + ": " + p.pointer + ": " + p.what);
            continue;
        }
        const nlohmann::json* found = nullptr;
        std::string text =
            p.file + ": " + namedPointer(document, p.pointer, &found) + ": " + p.what;
        // The found value is added only when the pointer led to one and the message does not state
        // it already: "expected a number" at the string "abc" gains `, found the text "abc"`.
        if (found && p.what.rfind("expected", 0) == 0 &&
            p.what.find(", found ") == std::string::npos)
            text += ", found " + kindOf(*found);
        // The hint gets the plain pointer, because labels such as "(Quarry)" are not keys of the
        // document.
        problems.push_back(text + fieldHint(document, p.pointer, p.what));
    }
    // A prefab used several times reports its own faults once.
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    // Runs after duplicates are dropped, so that they do not use up the lines shown for each kind.
    ProblemLimit::apply(problems);
}

}  // namespace engine
