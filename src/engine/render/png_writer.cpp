/*
 * Checks the pixel buffer, encodes it as a PNG in memory and only then touches the disk, so a bad
 * size or a failed encode leaves an existing file alone.
 */
#include "engine/render/png_writer.h"

// Static, so the copy of stb in any other library linked into the program cannot clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/platform/file_writer.h"

namespace engine {

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    // Widening before multiplying keeps large sizes from overflowing int; a 2x2 picture needs
    // exactly 16 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    std::string encoded;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4) == 0)
        return false;
    std::string error;
    return FileWriter::replace(path, encoded, error);
}

}  // namespace engine
