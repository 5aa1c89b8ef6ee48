#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "frontend/sdl/png_writer.h"
#include "png_reader.h"

namespace frontend {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Checksums, MatchPublishedCheckValues) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(Bytes("")), 0u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32(Bytes("")), 1u);
    // Continuing a CRC over a second part equals the CRC of the whole.
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
}

TEST(Checksums, AdlerSurvivesLongRunsOfHighBytes) {
    // Long runs of 0xFF overflow naive sums; compare with a slow reference.
    std::vector<std::uint8_t> data(100000, 0xFF);
    std::uint64_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Adler32(data), std::uint32_t(b << 16 | a));
}

// Sizes that give one row, one pixel, odd widths and more than one 64 KiB stored block.
class PngRoundTrip : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    auto [w, h] = GetParam();
    // A stride wider than the row: padding bytes must not leak into the file.
    size_t stride = size_t(w) * 4 + 12;
    std::vector<std::uint8_t> pixels(stride * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[y * stride + x * 4 + c] = std::uint8_t(x * 7 + y * 13 + c * 61);
    std::string error;
    auto png = testing::DecodePng(EncodePng(w, h, pixels.data(), stride), &error);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->width, w);
    ASSERT_EQ(png->height, h);
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(std::memcmp(png->At(0, y), &pixels[y * stride], size_t(w) * 4), 0) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{257, 1},
                                           std::pair{200, 100}, std::pair{129, 301}));

TEST(PngWriter, DamagedFilesAreRejectedByTheChecks) {
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0x80);
    std::vector<std::uint8_t> file = EncodePng(16, 16, pixels.data(), 16 * 4);
    std::string error;
    ASSERT_TRUE(testing::DecodePng(file, &error)) << error;
    file[file.size() / 2] ^= 0x01;  // inside the image data
    EXPECT_FALSE(testing::DecodePng(file, &error));
}

TEST(PngWriter, WritesAFileAndRefusesAnEmptyImage) {
    auto path = std::filesystem::temp_directory_path() / "tenfold_png_writer_test.png";
    std::vector<std::uint8_t> pixels(4 * 3 * 4, 0x40);
    std::string error;
    ASSERT_TRUE(WritePng(path, 4, 3, pixels.data(), 16, &error)) << error;
    auto png = testing::ReadPng(path, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 4);
    EXPECT_EQ(png->height, 3);
    std::filesystem::remove(path);
    EXPECT_FALSE(WritePng(path, 0, 3, pixels.data(), 16, &error));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace frontend
