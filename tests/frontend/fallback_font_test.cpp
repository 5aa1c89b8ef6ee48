// Names in any script: glyphs the main font lacks come from the fallback faces, so two different
// Chinese, Japanese, Korean characters or emoji render as two different shapes, not as the same
// empty box; Arabic letters join, and right-to-left names read from the right, digits beside them
// in their own order.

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
        ASSERT_FALSE(fonts.fallbacks.empty()) << "no fallback font: install fonts-droid-fallback, "
                                                 "fonts-nanum and fonts-symbola (make deps)";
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
    // Pixels that differ between the strip of `piece`'s width at one end of `text` and `piece`.
    int EndDiffers(const std::string& text, const std::string& piece, bool atRight) {
        int textWidth = 0, pieceWidth = 0;
        const auto whole = Draw(fonts, text, &textWidth);
        const auto part = Draw(fonts, piece, &pieceWidth);
        const int from = atRight ? std::min(textWidth, kSize) - pieceWidth : 0;
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < pieceWidth && x < kSize; ++x) {
                const int at = from + x;
                const int a = at >= 0 && at < kSize ? whole[std::size_t(y) * kSize + at] : 0;
                n += std::abs(a - int(part[std::size_t(y) * kSize + x])) > 100;
            }
        return n;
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

TEST_F(FallbackFont, EachScriptsCharactersRenderAsTheirOwnShapesNotTheMissingGlyphBox) {
    struct Case {
        const char* script;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Korean", "\xEA\xB9\x80", "\xEB\xAF\xBC"},         // 김 민
        {"Japanese kana", "\xE3\x81\x95", "\xE3\x82\xAF"},  // さ ク
        {"emoji", "\xF0\x9F\x8E\x89", "\xF0\x9F\x9A\x80"},  // 🎉 🚀
        // Styled letters of fancy names, drawn bold: the main face has them in its regular
        // weight only.
        {"styled letters", "\xF0\x9D\x96\xA0", "\xF0\x9D\x96\xA1"},  // 𝖠 𝖡
        {"Hebrew", "\xD7\x90", "\xD7\xA9"},                          // א ש
    };
    int wBox = 0;
    const auto box = Draw(fonts, "\xF4\x8F\xBF\xBD", &wBox);  // no face has U+10FFFD
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        int w1 = 0, w2 = 0;
        const auto first = Draw(fonts, c.first, &w1);
        const auto second = Draw(fonts, c.second, &w2);
        EXPECT_GT(w1, 40);
        EXPECT_GT(Differing(first, second), 300);  // two shapes, not one box twice
        EXPECT_GT(Differing(first, box), 300);
    }
}

TEST_F(FallbackFont, ArabicLettersJoinAndRightToLeftNamesReadFromTheRight) {
    // محمد, and the same letters kept apart by zero-width non-joiners: joined, the letters take
    // their initial, medial and final forms.
    int joinedWidth = 0, apartWidth = 0;
    const auto joined = Draw(fonts, "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", &joinedWidth);
    const auto apart = Draw(fonts,
                            "\xD9\x85\xE2\x80\x8C\xD8\xAD\xE2\x80\x8C\xD9\x85\xE2\x80"
                            "\x8C\xD8\xAF",
                            &apartWidth);
    EXPECT_NE(joinedWidth, apartWidth);
    EXPECT_GT(Differing(joined, apart), 300);

    struct Case {
        const char* name;
        const char* text;
        const char* end;    // what one end of the text shows
        const char* other;  // what it would show in the wrong order
        bool atRight;
    };
    const Case cases[] = {
        // אב: alef first, on the right.
        {"Hebrew", "\xD7\x90\xD7\x91", "\xD7\x90", "\xD7\x91", true},
        // שי 42 (a right-to-left line): the number on the left, in its own order.
        {"Hebrew with digits", "\xD7\xA9\xD7\x99 42", "42", "24", false},
        // دا: dal first, on the right (neither letter joins the next).
        {"Arabic", "\xD8\xAF\xD8\xA7", "\xD8\xAF", "\xD8\xA7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(EndDiffers(c.text, c.end, c.atRight), EndDiffers(c.text, c.other, c.atRight));
    }
}

}  // namespace
}  // namespace frontend
