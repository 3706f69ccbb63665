#include "engine/reflect/json_pointer.h"

namespace engine {

void appendPointerSegment(std::string& out, std::string_view key) {
    // Keys with neither character are nearly all of them.
    if (key.find_first_of("~/") == std::string_view::npos) {
        out += key;
        return;
    }
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
}

std::string escapePointerSegment(std::string_view key) {
    std::string out;
    appendPointerSegment(out, key);
    return out;
}

}  // namespace engine
