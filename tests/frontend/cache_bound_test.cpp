// The renderer's caches keep within their bounds however long the game runs: a score counting up
// through thousands of values, texts at ever new sizes (a window resized again and again), and
// sprites stretched to ever new sizes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/art/sprites.h"
#include "engine/atlas.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/scaled_sprite_cache.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/text_cache.h"
#include "frontend/sdl/texture_upload.h"
#include "headless.h"

namespace frontend {
namespace {

constexpr int kWidth = 270, kHeight = 480;

class CacheBound : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UseHeadlessDrivers();
        session = std::make_unique<SdlSession>(false, false);
        ASSERT_TRUE(session->Ok()) << session->Error();
        ASSERT_TRUE(canvas.Ok()) << canvas.Error();
        std::string error;
        auto found = LocateFonts(&error);
        ASSERT_TRUE(found) << error;
        fonts = *found;
    }
    std::unique_ptr<SdlSession> session;
    OffscreenCanvas canvas{kWidth, kHeight};
    FontFiles fonts;
};

TEST_F(CacheBound, ACountingScoreAndChangingSizesKeepTheTextCacheBounded) {
    TextCache texts(canvas.Renderer(), fonts);
    const std::size_t budget = TextCache::Budget(kWidth, kHeight);
    std::size_t most = 0, mostFonts = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // A big score text counting up every frame, and a label at a new size every frame.
        ASSERT_TRUE(
            texts.Get(std::to_string(100000 + frame * 37), 160, true, 0, LineAlign::Center));
        ASSERT_TRUE(texts.Get("Keys", 20 + frame % 200, false, 0, LineAlign::Left));
        texts.EndFrame(kWidth, kHeight);
        most = std::max(most, texts.Pixels());
        mostFonts = std::max(mostFonts, texts.OpenFonts());
    }
    EXPECT_LE(most, budget);
    EXPECT_LE(mostFonts, TextCache::kMaxFonts);
    // What is drawn every frame stays, whatever else came and went.
    const TextTexture* title = texts.Get("TENFOLD", 80, true, 0, LineAlign::Center);
    ASSERT_TRUE(title);
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_EQ(texts.Get("TENFOLD", 80, true, 0, LineAlign::Center), title);
        texts.Get(std::to_string(frame), 160, true, 0, LineAlign::Center);
        texts.EndFrame(kWidth, kHeight);
    }
}

// At rest the window keeps only the texts its last frame drew: the score that changed a moment
// ago goes; the title on screen stays, the same texture.
TEST_F(CacheBound, AtRestOnlyWhatTheLastFrameDrewIsKept) {
    TextCache texts(canvas.Renderer(), fonts);
    const TextTexture* title = texts.Get("TENFOLD", 80, true, 0, LineAlign::Center);
    texts.Get("1200", 60, true, 0, LineAlign::Center);
    texts.EndFrame(kWidth, kHeight);
    ASSERT_EQ(texts.Get("TENFOLD", 80, true, 0, LineAlign::Center), title);
    texts.Get("1210", 40, true, 0, LineAlign::Center);
    texts.EndFrame(kWidth, kHeight);
    ASSERT_EQ(texts.Size(), 3u);
    const std::size_t before = texts.Pixels();
    texts.ReleaseUnused();
    EXPECT_EQ(texts.Size(), 2u);
    EXPECT_LT(texts.Pixels(), before);
    EXPECT_EQ(texts.Get("TENFOLD", 80, true, 0, LineAlign::Center), title);
    texts.EndFrame(kWidth, kHeight);
    texts.ReleaseUnused();
    EXPECT_EQ(texts.Size(), 1u);
}

TEST_F(CacheBound, SpritesStretchedToEverNewSizesKeepTheSpriteCacheBounded) {
    const engine::Atlas atlas = tenfold::content::BuildAtlas();
    const auto& page = atlas.Page();
    SDL_Texture* texture = CreateRgbaTexture(canvas.Renderer(), page.width, page.height,
                                             page.rgba.data(), SDL_TEXTUREACCESS_STREAMING);
    ASSERT_NE(texture, nullptr);
    ScaledSpriteCache sprites(canvas.Renderer(), texture);
    const auto* block = atlas.Find("white");
    ASSERT_NE(block, nullptr);
    const SDL_Rect src{block->x, block->y, block->width, block->height};
    std::size_t most = 0;
    // Each size is asked for on two frames running, so each one is built and kept.
    for (int size = 100; size < 400; ++size)
        for (int twice = 0; twice < 2; ++twice) {
            sprites.Get(src, size, size);
            sprites.EndFrame(kWidth, kHeight);
            most = std::max(most, sprites.Pixels());
        }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, ScaledSpriteCache::Budget(kWidth, kHeight));
}

}  // namespace
}  // namespace frontend
