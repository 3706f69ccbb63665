/*
 * Builds the list of key names once and answers whether a name is in it. The comparison is exact,
 * so "A" is a key name and "a" is not.
 */
#include "app/key_names.h"

#include <algorithm>

namespace app {

namespace {

std::vector<std::string> buildKeyNames() {
    std::vector<std::string> names = {
        "Space", "Return",     "Escape",      "Tab",       "Backspace",  "Delete",   "Insert",
        "Home",  "End",        "PageUp",      "PageDown",  "Left",       "Right",    "Up",
        "Down",  "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt"};
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    return names;
}

}  // namespace

const std::vector<std::string>& keyNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<std::string> names = buildKeyNames();
    return names;
}

bool isKeyName(const std::string& name) {
    const auto& names = keyNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace app
