// Renders the gallery offscreen and checks pixels whose colour the scene fixes: a renderer that
// draws nothing, draws in the wrong order, or gets fills, rotation or letterboxing wrong fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content/art/sprites.h"
#include "content/gallery/gallery.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/sdl_session.h"
#include "headless.h"
#include "png_reader.h"

namespace frontend {
namespace {

namespace gallery = tenfold::content::gallery;
using engine::Color;
using engine::Vec2;

struct Output {
    int width, height;
};

// Each parameter is an output size. SetUp renders the gallery at that size, passes it through a
// PNG file and keeps the decoded picture; the tests then sample it by canvas position, so the same
// checks hold at every size. A failed ASSERT in SetUp keeps the test body from running on an empty
// image.
class GalleryRender : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        // The drivers must be chosen before the session starts SDL.
        testing::UseHeadlessDrivers();
        session = std::make_unique<SdlSession>(false, false);
        ASSERT_TRUE(session->Ok()) << session->Error();
        std::string error;
        auto fonts = LocateFonts(&error);
        ASSERT_TRUE(fonts) << error;
        gallery::RegisterGallery(engine);
        ASSERT_TRUE(engine.LoadScene(gallery::kSceneName));
        Output out = GetParam();
        ScreenshotJob job;
        // Test processes run side by side: each writes its own file.
        job.path = std::filesystem::temp_directory_path() /
                   ("tenfold_gallery_" + std::to_string(getpid()) + "_" +
                    std::to_string(out.width) + "x" + std::to_string(out.height) + ".png");
        job.width = out.width;
        job.height = out.height;
        job.frames = 3;
        ASSERT_TRUE(RenderScreenshot(engine, atlas, *fonts, job, &error)) << error;
        auto png = testing::ReadPng(job.path, &error);
        ASSERT_TRUE(png) << error;
        image = std::move(*png);
        // The picture is already decoded into memory, so the file can go before any pixel is
        // checked.
        std::filesystem::remove(job.path);
        // The smaller ratio fits the whole canvas, and the space left over is split evenly between
        // both sides. For a 1080 x 1920 canvas, a 1200 x 1200 output gives scale 0.625, a picture
        // 675 pixels wide and originX 262.5.
        scale = std::min(out.width / engine::kCanvasWidth, out.height / engine::kCanvasHeight);
        originX = (out.width - engine::kCanvasWidth * scale) / 2;
        originY = (out.height - engine::kCanvasHeight * scale) / 2;
    }

    // The rendered colour at a canvas point.
    const std::uint8_t* At(Vec2 canvas) const {
        // Canvas points count from the centre with y upwards, image rows from the top downwards,
        // hence the subtraction for y. Clamping keeps points on or past the edge inside the pixel
        // buffer.
        int x = int(originX + (canvas.x + engine::kCanvasWidth / 2) * scale);
        int y = int(originY + (engine::kCanvasHeight / 2 - canvas.y) * scale);
        return image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    }
    bool Shows(Vec2 canvas, Color c) const {
        const std::uint8_t* p = At(canvas);
        // Channels run from 0 to 1 in Color and 0 to 255 in the image. The margin absorbs rounding
        // and blending: a wanted 0.5 becomes 127 and accepts 88 to 166.
        auto close = [](std::uint8_t v, float want) {
            return std::abs(int(v) - int(want * 255)) < 40;
        };
        return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
    }

    static engine::Atlas atlas;
    std::unique_ptr<SdlSession> session;
    engine::Engine engine;
    testing::DecodedPng image;
    float scale = 1, originX = 0, originY = 0;
};
// Built once at program start and shared by all the tests, instead of once per SetUp.
engine::Atlas GalleryRender::atlas = tenfold::content::BuildAtlas();

// Moves a point in canvas units; positive dy is up.
Vec2 Offset(Vec2 p, float dx, float dy) {
    return {p.x + dx, p.y + dy};
}

TEST_P(GalleryRender, LaterSiblingsDrawOverEarlierOnes) {
    // The outer samples show that both shapes were drawn in their own colours. The midpoint
    // between the centres lies in both, so only the drawing order decides its colour.
    EXPECT_TRUE(Shows(Offset(gallery::kOrderBack, -30, 0), gallery::kOrderBackColor));
    Vec2 overlap = {(gallery::kOrderBack.x + gallery::kOrderFront.x) / 2, gallery::kOrderBack.y};
    EXPECT_TRUE(Shows(overlap, gallery::kOrderFrontColor));
    EXPECT_TRUE(Shows(Offset(gallery::kOrderFront, 35, 0), gallery::kOrderFrontColor));
}

TEST_P(GalleryRender, FillsAndRotationShowTheRightParts) {
    const Vec2 r = gallery::kRadialCentre;
    EXPECT_TRUE(
        Shows(Offset(r, 25, 25), gallery::kRadialColor));  // a quarter, clockwise from the top
    // The other three quadrants must stay empty. A fill that ran the other way or started
    // elsewhere would colour one of them.
    EXPECT_FALSE(Shows(Offset(r, -25, 25), gallery::kRadialColor));
    EXPECT_FALSE(Shows(Offset(r, 25, -25), gallery::kRadialColor));
    EXPECT_FALSE(Shows(Offset(r, -25, -25), gallery::kRadialColor));
    const Vec2 b = gallery::kBarCentre;
    EXPECT_TRUE(Shows(Offset(b, -60, 0), gallery::kBarColor));  // half, from the left
    EXPECT_FALSE(Shows(Offset(b, 60, 0), gallery::kBarColor));
    const Vec2 t = gallery::kTurnCentre;
    // A counter-clockwise turn lifts the right end, so the point up and right is covered and its
    // mirror image below is not. The hit lies about 49 units from the centre and the miss at (70,
    // 70) about 99, which also pins the length.
    EXPECT_TRUE(Shows(Offset(t, 35, 35), gallery::kTurnColor));  // turned counter-clockwise
    EXPECT_FALSE(Shows(Offset(t, 35, -35), gallery::kTurnColor));
    EXPECT_FALSE(Shows(Offset(t, 70, 70), gallery::kTurnColor));  // scaled to half its length
}

TEST_P(GalleryRender, SpritesComeFromTheAtlasAndTextsAreDrawn) {
    const std::uint8_t* red = At(gallery::SpriteCentre(0));  // block_red
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 140);
    const std::uint8_t* green = At(gallery::SpriteCentre(1));  // block_green
    EXPECT_GT(green[1], 180);
    EXPECT_LT(green[0], 140);
    // The title is white on a blue sky: count its white pixels.
    int white = 0;
    // Samples 451 columns by 26 rows, 11726 points in all, so 300 white ones are under 3 percent:
    // enough to prove that text is there without fixing the shape of its letters. The red and
    // green limits keep blue sky from counting.
    for (float x = -450; x <= 450; x += 2)
        for (float y = 870; y <= 920; y += 2) {
            const std::uint8_t* p = At({x, y});
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    EXPECT_GT(white, 300);
}

TEST_P(GalleryRender, BarsBesideTheCanvasAreLetterboxed) {
    Output out = GetParam();
    // Outputs with the canvas's own proportions have no side bars, so this part applies only to
    // wider ones. The sample sits in the middle of the left bar, away from the canvas edge.
    if (originX >= 2) {
        const std::uint8_t* bar = image.At(int(originX / 2), out.height / 2);
        EXPECT_LT(bar[0], 30);
        EXPECT_LT(bar[2], 70);
    }
    // The canvas's own corner shows the background, not the bar colour.
    EXPECT_GT(At({-530, 950})[2], 150);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryRender,
                         ::testing::Values(Output{1080, 1920}, Output{540, 960},
                                           Output{1200, 1200}),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so the sizes
                             // read like 1200x1200.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace frontend
