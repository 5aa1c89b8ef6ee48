#pragma once
// Runs of text measured and drawn by SDL2_ttf, which shapes them with HarfBuzz (Arabic joined,
// marks placed) in the direction and script each run names. Open font sizes (each with its glyph
// cache) are bounded, so a window resized again and again does not pile them up.

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "frontend/common/text_layout.h"
#include "frontend/sdl/font_locator.h"

namespace frontend {

class SdlGlyphs final : public GlyphBackend {
public:
    explicit SdlGlyphs(FontFiles fonts);
    SdlGlyphs(const SdlGlyphs&) = delete;
    SdlGlyphs& operator=(const SdlGlyphs&) = delete;
    ~SdlGlyphs() override;

    int FaceCount() const override { return 1 + int(_fonts.fallbacks.size()); }
    bool HasGlyph(int face, char32_t codePoint) override;
    FaceMetrics Metrics(int face, int pixelSize, bool bold) override;
    int Width(const TextRun& run, int pixelSize, bool bold) override;
    void Paint(const TextRun& run, int pixelSize, bool bold, int outline, int x, int baseline,
               Coverage& into) override;

    /// Ends a frame: font sizes unused for a while are closed, and at most kMaxFonts stay open.
    void EndFrame();
    /// Font sizes open.
    size_t OpenFonts() const { return _open.size(); }
    /// The most font sizes kept open.
    static constexpr size_t kMaxFonts = 8;

private:
    struct OpenFont {
        TTF_Font* font = nullptr;  // null: it failed to open (logged once)
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int face, int pixelSize, bool bold);
    // The run's font set to shape in the run's direction and script.
    TTF_Font* Shaping(const TextRun& run, int pixelSize, bool bold);

    FontFiles _fonts;
    std::map<std::tuple<int, int, bool>, OpenFont> _open;  // face, size, bold
    std::unordered_map<std::uint64_t, bool> _glyphs;       // face << 32 | code point
    std::uint64_t _frame = 0;
};

}  // namespace frontend
