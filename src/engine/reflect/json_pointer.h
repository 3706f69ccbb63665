#pragma once

#include <string>
#include <string_view>

namespace engine {

// One key as a JSON pointer segment: "~" becomes "~0" and "/" becomes "~1".
std::string escapePointerSegment(std::string_view key);

}  // namespace engine
