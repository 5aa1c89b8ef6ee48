#pragma once
// Texts laid out by the shared text layout (frontend/common/text_layout.h) into white textures
// (tinted when drawn), kept while they are used. The textures have a bound, so a score counting
// up does not pile them up.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontend/common/text_request.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/sdl_glyphs.h"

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
    size_t OpenFonts() const { return _glyphs.OpenFonts(); }
    /// The most texture pixels kept for an output of that size.
    static std::size_t Budget(int outputWidth, int outputHeight);
    /// The most font sizes kept open.
    static constexpr size_t kMaxFonts = SdlGlyphs::kMaxFonts;

private:
    SDL_Texture* Upload(const Coverage& coverage);
    void Release(std::unordered_map<std::string, TextTexture>::iterator it);

    SDL_Renderer* _renderer;
    SdlGlyphs _glyphs;
    std::unordered_map<std::string, TextTexture> _entries;
    std::uint64_t _frame = 0;
    std::size_t _pixels = 0;
};

}  // namespace frontend
