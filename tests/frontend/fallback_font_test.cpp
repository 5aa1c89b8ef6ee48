// Names in any script: glyphs the main font lacks come from the fallback font, so two different
// Chinese characters render as two different shapes, not as the same empty box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/text_cache.h"
#include "headless.h"

namespace frontend {
namespace {

constexpr int kSize = 200;

class FallbackFont : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UseHeadlessDrivers();
        session = std::make_unique<SdlSession>(false, false);
        ASSERT_TRUE(session->Ok()) << session->Error();
        std::string error;
        auto found = LocateFonts(&error);
        ASSERT_TRUE(found) << error;
        fonts = *found;
        ASSERT_FALSE(fonts.fallbacks.empty())
            << "no fallback font: install fonts-droid-fallback, fonts-nanum and fonts-symbola (make deps)";
    }
    // The coverage of a text drawn white on black, one byte per pixel.
    std::vector<std::uint8_t> Draw(const FontFiles& with, const std::string& text, int* width) {
        OffscreenCanvas canvas(kSize, kSize);
        EXPECT_TRUE(canvas.Ok());
        std::vector<std::uint8_t> pixels(kSize * kSize);
        {
            TextCache cache(canvas.Renderer(), with);
            const TextTexture* t = cache.Get(text, 120, true, 0, LineAlign::Center);
            if (!t) return pixels;
            *width = t->width;
            SDL_SetRenderDrawColor(canvas.Renderer(), 0, 0, 0, 255);
            SDL_RenderClear(canvas.Renderer());
            SDL_Rect dst{0, 0, std::min(t->width, kSize), std::min(t->height, kSize)};
            SDL_RenderCopy(canvas.Renderer(), t->texture, nullptr, &dst);
        }
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels[std::size_t(y) * kSize + x] = canvas.Pixel(x, y)[0];
        return pixels;
    }
    static int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += std::abs(int(a[i]) - int(b[i])) > 100;
        return n;
    }
    std::unique_ptr<SdlSession> session;
    FontFiles fonts;
};

TEST_F(FallbackFont, ChineseCharactersRenderAsTheirOwnShapesBesideLatinOnes) {
    int w1 = 0, w2 = 0, wMixed = 0, wLatin = 0;
    auto zhang = Draw(fonts, "\xE5\xBC\xA0", &w1);  // 张
    auto wei = Draw(fonts, "\xE4\xBC\x9F", &w2);    // 伟
    EXPECT_GT(w1, 60);
    EXPECT_GT(Differing(zhang, wei), 400);  // two shapes, not one box twice
    // Mixed with Latin letters, both fonts share the line.
    Draw(fonts, "Li \xE5\xBC\xA0", &wMixed);
    Draw(fonts, "Li ", &wLatin);
    EXPECT_GT(wMixed, wLatin + 60);

    // Without the fallback both come out as the main font's same missing-glyph box.
    FontFiles plain = fonts;
    plain.fallbacks.clear();
    auto boxZhang = Draw(plain, "\xE5\xBC\xA0", &w1);
    auto boxWei = Draw(plain, "\xE4\xBC\x9F", &w2);
    EXPECT_LT(Differing(boxZhang, boxWei), 50);
}

}  // namespace
}  // namespace frontend
