// The icon the web page shows (packaging/tenfold.png, kept in the repository) is the one the
// build paints from the game's art for the window and the desktop entry.

#include "content/art/app_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/sdl/window_icon.h"
#include "png_reader.h"

namespace {

TEST(AppIcon, TheKeptIconIsTheOnePaintedFromTheArt) {
    const engine::Bitmap painted = tenfold::content::PaintAppIcon();
    ASSERT_EQ(painted.width, tenfold::content::kAppIconSize);
    std::string error;
    const auto kept = frontend::testing::ReadPng(
        std::filesystem::path(TENFOLD_SOURCE_DIR) / "packaging" / "tenfold.png", &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_TRUE(kept->hasAlpha) << "the icon keeps its transparent ground";
    ASSERT_EQ(kept->width, painted.width);
    ASSERT_EQ(kept->height, painted.height);
    EXPECT_EQ(kept->rgba, painted.rgba)
        << "regenerate it: build/bin/tenfold-write-icon packaging/tenfold.png";
    // Blocks in the middle, nothing in the corner.
    EXPECT_EQ(painted.At(0, 0)[3], 0);
    EXPECT_EQ(painted.At(painted.width / 4, painted.height / 4)[3], 255);

    const frontend::SurfacePointer surface = frontend::AppIconSurface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(std::memcmp(surface->pixels, painted.rgba.data(), 4 * std::size_t(painted.width)), 0)
        << "the window's icon is the same picture";
}

}  // namespace
