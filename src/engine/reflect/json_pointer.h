#pragma once

#include <string>
#include <string_view>

namespace engine {

// One key as a JSON pointer segment: "~" becomes "~0" and "/" becomes "~1".
std::string escapePointerSegment(std::string_view key);
// The same, added to the end of `out`.
void appendPointerSegment(std::string& out, std::string_view key);

}  // namespace engine
