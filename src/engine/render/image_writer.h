#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ImageFormat { Png, Jpeg };

// The format a file name asks for by its extension: .png, or .jpg / .jpeg (any case); none for
// anything else.
std::optional<ImageFormat> imageFormatOf(const std::string& path);

// Writes RGBA8 pixels (rows from the top) as a PNG or a JPEG (alpha dropped), replacing the file
// whole (an earlier picture survives a failed or interrupted write). False with `why` when the
// size does not match the data or the file cannot be written.
bool writeImage(const std::string& path, ImageFormat format, int width, int height,
                const std::vector<std::uint8_t>& rgba, std::string& why);

}  // namespace engine
