/*
 * Tests how image files are written: which format a file name selects, whether the written files
 * decode back to the source pixels, and what is refused. The round trip uses a separate decoder,
 * so writer and reader do not share a mistake. Files go to the system's temporary folder, and the
 * round trip removes its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Decoding is only needed here, to check what was written.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/image_writer.h"

namespace engine {
namespace {

// Only the last extension counts, in upper or lower case. A dot in a folder name must not confuse
// it, and a bare "png" without a dot is no extension.
TEST(ImageWriterTest, TheNamesExtensionChoosesTheFormat) {
    const std::vector<std::pair<std::string, std::optional<ImageFormat>>> cases = {
        {"a.png", ImageFormat::Png},  {"dir.v2/A.PNG", ImageFormat::Png},
        {"a.jpg", ImageFormat::Jpeg}, {"a.JPEG", ImageFormat::Jpeg},
        {"a.bmp", std::nullopt},      {"png", std::nullopt},
        {"a.png.txt", std::nullopt},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(imageFormatOf(name), format) << name;
}

// PNG keeps every pixel; JPEG keeps a smooth picture close (it is lossy and drops alpha).
TEST(ImageWriterTest, WritesFilesThatDecodeToThePixels) {
    const int w = 16;
    const int h = 8;
    std::vector<std::uint8_t> pixels;
    // Smooth ramps suit JPEG: red runs from 0 to 240 across, green from 0 to 224 down. Alpha is
    // 255 throughout, which is also what the decoder fills in for JPEG, so the comparison can
    // cover all four channels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16),
                                         static_cast<std::uint8_t>(y * 32), 128, 255});
    for (const auto& [format, tolerance] :
         {std::pair{ImageFormat::Png, 0}, {ImageFormat::Jpeg, 24}}) {
        // The name has no extension, so the format argument alone decides what is written.
        const auto path = std::filesystem::temp_directory_path() / "stackfort_image_writer_test";
        std::filesystem::remove(path);
        std::string why;
        ASSERT_TRUE(writeImage(path.string(), format, w, h, pixels, why)) << why;

        int rw = 0;
        int rh = 0;
        int channels = 0;
        stbi_uc* decoded = stbi_load(path.string().c_str(), &rw, &rh, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        // channels reports what the file holds, although the request for 4 makes the decoded
        // buffer RGBA in both cases.
        EXPECT_EQ(channels, format == ImageFormat::Png ? 4 : 3);
        ASSERT_EQ(rw, w);
        ASSERT_EQ(rh, h);
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(pixels[i]) - int(decoded[i])));
        EXPECT_LE(worst, tolerance);
        stbi_image_free(decoded);
        std::filesystem::remove(path);
    }
}

TEST(ImageWriterTest, RefusesMismatchedSizesAndUnwritablePaths) {
    // Sixteen bytes are a 2 x 2 RGBA image; 3 x 1 would need 12. The empty 0 x 0 image has a
    // matching size and is still refused.
    const std::vector<std::uint8_t> four(4 * 4, 255);
    const auto dir = std::filesystem::temp_directory_path();
    std::string why;
    EXPECT_FALSE(
        writeImage((dir / "stackfort_bad.png").string(), ImageFormat::Png, 3, 1, four, why));
    EXPECT_FALSE(writeImage((dir / "stackfort_bad.png").string(), ImageFormat::Png, 0, 0, {}, why));
    EXPECT_FALSE(std::filesystem::exists(dir / "stackfort_bad.png"));
    // Cleared so that a message from the refusals above cannot pass for this one.
    why.clear();
    EXPECT_FALSE(
        writeImage((dir / "no_such_dir" / "x.jpg").string(), ImageFormat::Jpeg, 2, 2, four, why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace engine
