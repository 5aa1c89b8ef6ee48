#pragma once
// Texts rendered by SDL2_ttf into white textures (tinted when drawn), kept while they are used.
// Both the textures and the open font sizes (each with its glyph cache) have a bound, so a score
// counting up or a window resized again and again does not pile them up.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/font_locator.h"

namespace frontend {

/// One rendered text.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    /// The same lines grown by the outline (null without one), drawn first.
    SDL_Texture* outline = nullptr;
    int width = 0;
    int height = 0;
    int outlineWidth = 0;  // pixels the outline texture reaches beyond the text on each side
    int pixelSize = 0;     // the size the fit rule chose
    int lines = 0;
    bool cut = false;
    std::size_t pixels = 0;  // of both textures
    std::uint64_t lastUsed = 0;
};

/// Horizontal alignment of wrapped lines.
enum class LineAlign { Left, Center, Right };

/// What to render: sizes in output pixels.
struct TextRequest {
    std::string text;
    int pixelSize = 0;
    int minPixelSize = 0;
    bool bold = false;
    int boxWidth = 0;  // 0: no box, lines break only at line breaks
    int boxHeight = 0;
    LineAlign align = LineAlign::Center;
    int outline = 0;  // outline thickness, 0 for none
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    /// The text fitted to its box (see text_fit.h), or null when it cannot be rendered (empty
    /// text, a font that fails to open).
    const TextTexture* Get(const TextRequest& request);
    /// The text wrapped at `wrapWidth` pixels (0: only at line breaks) with no height limit and
    /// no outline; a word wider than that is cut with an ellipsis.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                           LineAlign align);
    /// Ends a frame drawn on an output of that size: textures and fonts unused for a while are
    /// released, and the textures kept fit the budget for that output.
    void EndFrame(int outputWidth, int outputHeight);
    /// Releases the textures the last frame did not draw (while nothing moves; any of them is
    /// made again, the same, when asked for). Fonts stay open for the next new text.
    void ReleaseUnused();
    /// Number of textures held (tests, statistics).
    size_t Size() const { return _entries.size(); }
    /// Pixels of the textures held.
    std::size_t Pixels() const { return _pixels; }
    /// Font sizes open.
    size_t OpenFonts() const { return _fontsBySize.size(); }
    /// The most texture pixels kept for an output of that size.
    static std::size_t Budget(int outputWidth, int outputHeight);
    /// The most font sizes kept open.
    static constexpr size_t kMaxFonts = 8;

private:
    struct OpenFont {
        TTF_Font* font = nullptr;  // null: it failed to open (logged once)
        std::uint64_t lastUsed = 0;
    };
    // The main font, or with `fallback` the font for the glyphs it lacks (null when none).
    TTF_Font* Font(int pixelSize, bool bold, bool fallback = false);
    // One line in runs of the font that has their glyphs: its width, or it drawn white.
    int MeasureLine(const std::string& line, int pixelSize, bool bold);
    SDL_Surface* RenderLine(const std::string& line, int pixelSize, bool bold, int outline);
    struct Run {
        std::string text;
        TTF_Font* font;
    };
    std::vector<Run> Runs(const std::string& line, int pixelSize, bool bold);
    // The fitted lines drawn white into one surface, grown by `outline` pixels on each side when
    // it is not 0 (the outline's own font).
    SDL_Surface* RenderLines(const std::vector<std::string>& lines, int pixelSize, bool bold,
                             LineAlign align, int outline);
    void Release(std::unordered_map<std::string, TextTexture>::iterator it);

    SDL_Renderer* _renderer;
    FontFiles _fonts;
    std::map<std::tuple<int, bool, bool>, OpenFont> _fontsBySize;
    std::unordered_map<std::string, TextTexture> _entries;
    std::uint64_t _frame = 0;
    std::size_t _pixels = 0;
};

}  // namespace frontend
