#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (rows from the top) as a PNG, replacing the file whole (an earlier picture
// survives a failed or interrupted write). False if the size does not match the data or the file
// cannot be written.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace engine
