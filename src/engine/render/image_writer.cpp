#include "engine/render/image_writer.h"

// Static, so the copy of stb in any other library linked into the program cannot clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/platform/file_writer.h"

namespace engine {

namespace {

// Good enough that a screenshot's text stays sharp; the file is still a fraction of the PNG.
constexpr int kJpegQuality = 90;

}  // namespace

std::optional<ImageFormat> imageFormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    return std::nullopt;
}

bool writeImage(const std::string& path, ImageFormat format, int width, int height,
                const std::vector<std::uint8_t>& rgba, std::string& why) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        why = "the picture's size does not match its pixels";
        return false;
    }
    std::string encoded;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    const int ok =
        format == ImageFormat::Png
            ? stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4)
            : stbi_write_jpg_to_func(append, &encoded, width, height, 4, rgba.data(), kJpegQuality);
    if (ok == 0) {
        why = "the picture could not be encoded";
        return false;
    }
    return FileWriter::replace(path, encoded, why);
}

}  // namespace engine
