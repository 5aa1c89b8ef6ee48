/*
 * Writes SDL surfaces with WritePng and reads them back through the SDL2_image reader, so the
 * writer is judged by a separate decoder. Round trips compare pixels at awkward sizes, a
 * full-screen gradient bounds the file size, and the remaining tests cover damaged input and
 * failed writes. Files live in the temporary folder and are removed once loaded, before their
 * content is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "frontend/sdl/png_file.h"
#include "png_reader.h"

namespace frontend {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The same name gives the same path throughout one process, so a test can call this again to look
// for the file it asked for.
std::filesystem::path TempPng(const std::string& name) {
    // Test processes run side by side: each writes its own files.
    return std::filesystem::temp_directory_path() /
           ("tenfold_png_" + std::to_string(getpid()) + "_" + name + ".png");
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep every byte, whitespace included. A file that cannot be opened
    // yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sizes that give one row, one pixel, odd widths and rows wider than the pixels.
class PngRoundTrip : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PngRoundTrip, DecodesToTheSameColoursOpaque) {
    auto [w, h] = GetParam();
    // A pitch wider than the row: padding bytes must not leak into the file.
    const int pitch = w * 4 + 12;
    // 0xEE marks the 12 padding bytes of each row; the loop below overwrites only the pixels. At
    // width 3 the pitch is 24, half of it padding.
    std::vector<std::uint8_t> pixels(size_t(pitch) * h, 0xEE);
    // Values wrap at 256 and differ between neighbours and channels, so shifted rows or swapped
    // channels show up. Pixel (1, 0) holds 7, 68, 129, 190.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[size_t(y) * pitch + x * 4 + c] = std::uint8_t(x * 7 + y * 13 + c * 61);
    // The surface borrows the vector's memory without copying it, so pixels must outlive the
    // surface and must not be resized.
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    ASSERT_TRUE(surface) << SDL_GetError();
    const auto path = TempPng(std::to_string(w) + "x" + std::to_string(h));
    std::string error;
    ASSERT_TRUE(WritePng(path, surface.get(), &error)) << error;
    auto png = testing::ReadPng(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->width, w);
    ASSERT_EQ(png->height, h);
    EXPECT_FALSE(png->hasAlpha);  // blending coverage is not part of the picture
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* got = png->At(x, y);
            const std::uint8_t* want = &pixels[size_t(y) * pitch + x * 4];
            // Only the three colour bytes are compared: the source alpha varies, while the file
            // must come back fully opaque.
            ASSERT_EQ(std::memcmp(got, want, 3), 0) << "pixel " << x << "," << y;
            ASSERT_EQ(got[3], 255);
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{257, 1},
                                           std::pair{200, 100}, std::pair{129, 301}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST(PngFile, AFullScreenPictureIsCompressed) {
    // A phone-sized screenshot of smooth colour, like the game's sky: stored pixels would take
    // 7.5 MB.
    const int w = 1080, h = 2340;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface);
    ASSERT_TRUE(surface);
    for (int y = 0; y < h; ++y) {
        // Pitch counts bytes, so the row address is worked out on a byte pointer before the cast
        // to whole pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     size_t(y) * size_t(surface->pitch));
        // Red climbs from 90 to 169 and green falls from 190 to 151 down the picture, while blue
        // stays at 250.
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | std::uint32_t(90 + y * 80 / h) << 16 |
                     std::uint32_t(190 - y * 40 / h) << 8 | 250u;
    }
    const auto path = TempPng("screen");
    std::string error;
    ASSERT_TRUE(WritePng(path, surface.get(), &error)) << error;
    // Taken before the file is removed below.
    const auto size = std::filesystem::file_size(path);
    auto png = testing::ReadPng(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(png) << error;
    // The limit is a twentieth of the three-byte pixels: 379080 bytes for this size.
    EXPECT_LT(size, size_t(w) * h * 3 / 20) << "bytes: " << size;
    // Index 2 is blue in the decoded RGBA order. Had red and blue been swapped on the way from
    // ARGB, this would read 90.
    EXPECT_EQ(png->At(500, 0)[2], 250);
}

TEST(PngFile, DamagedFilesAreRejected) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32),
                       SDL_FreeSurface);
    ASSERT_TRUE(surface);
    // A row is 64 * 4 = 256 bytes with no padding, so one flat loop reaches the whole surface.
    for (int i = 0; i < 64 * 64 * 4; ++i)
        static_cast<std::uint8_t*>(surface->pixels)[i] = std::uint8_t(i * 31);
    const auto path = TempPng("damaged");
    std::string error;
    ASSERT_TRUE(WritePng(path, surface.get(), &error)) << error;
    std::vector<std::uint8_t> file = ReadBytes(path);
    std::filesystem::remove(path);
    // The intact bytes must decode first; otherwise the rejection of the cut copy would prove
    // nothing.
    ASSERT_TRUE(testing::DecodePng(file, &error)) << error;
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2));
    EXPECT_FALSE(testing::DecodePng(cut, &error));
    // Three bytes are shorter than PNG's eight-byte signature.
    EXPECT_FALSE(testing::DecodePng({'n', 'o', 't'}, &error));
}

TEST(PngFile, AFailedWriteLeavesNoFileAndSaysWhy) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32),
                       SDL_FreeSurface);
    ASSERT_TRUE(surface);
    // The parent folder is never created, so opening the file for writing has to fail.
    const auto missing = std::filesystem::temp_directory_path() /
                         ("tenfold_png_no_such_dir_" + std::to_string(getpid())) / "shot.png";
    std::string error;
    EXPECT_FALSE(WritePng(missing, surface.get(), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    // The writer must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    // A null surface must be reported as a failure and leave no empty file behind.
    EXPECT_FALSE(WritePng(TempPng("empty"), nullptr, &error));
    EXPECT_FALSE(std::filesystem::exists(TempPng("empty")));
}

}  // namespace
}  // namespace frontend
