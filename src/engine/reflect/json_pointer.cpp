/*
 * Escapes a key for a JSON pointer, character by character, so "a/b~c" becomes "a~1b~0c".
 */
#include "engine/reflect/json_pointer.h"

namespace engine {

std::string escapePointerSegment(std::string_view key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

}  // namespace engine
