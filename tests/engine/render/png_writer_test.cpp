/*
 * Writes small RGBA images as PNG, decodes the file again to compare the pixels, and checks that
 * bad input is refused without leaving a file.
 */
#include <gtest/gtest.h>

#include <filesystem>

// Decoding is only needed here, to check what was written.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/png_writer.h"

namespace engine {
namespace {

TEST(PngWriterTest, WritesAFileThatDecodesToTheSamePixels) {
    const int w = 5;
    const int h = 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    // All 60 bytes differ, since multiples of 7 repeat modulo 256 only after 256 steps, so swapped
    // rows or channels show up. Index 37 wraps from 259 to 3.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    const auto path = std::filesystem::temp_directory_path() / "stackfort_png_writer_test.png";
    std::filesystem::remove(path);

    ASSERT_TRUE(writePng(path.string(), w, h, pixels));
    ASSERT_GT(std::filesystem::file_size(path), 8u);

    int rw = 0;
    int rh = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load(path.string().c_str(), &rw, &rh, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded));
    stbi_image_free(decoded);
    std::filesystem::remove(path);
}

TEST(PngWriterTest, RefusesMismatchedSizesAndUnwritablePaths) {
    const std::vector<std::uint8_t> four(4 * 4, 255);
    const auto dir = std::filesystem::temp_directory_path();
    // A 3 by 1 image needs 12 bytes, not 16.
    EXPECT_FALSE(writePng((dir / "stackfort_bad.png").string(), 3, 1, four));
    // The empty buffer does match 0 by 0, but an image without pixels is refused too.
    EXPECT_FALSE(writePng((dir / "stackfort_bad.png").string(), 0, 0, {}));
    // Sixteen bytes fit 2 by 2, so only the missing folder can cause the failure.
    EXPECT_FALSE(writePng((dir / "no_such_dir" / "x.png").string(), 2, 2, four));
    EXPECT_FALSE(std::filesystem::exists(dir / "stackfort_bad.png"));
}

}  // namespace
}  // namespace engine
