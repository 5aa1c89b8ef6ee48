#pragma once
// Texts rendered by SDL2_ttf into white textures (tinted when drawn), kept while they are used.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/sdl/font_locator.h"

namespace frontend {

/// One rendered text.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
};

/// Horizontal alignment of wrapped lines.
enum class LineAlign { Left, Center, Right };

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    /// The text at a pixel size, wrapped at `wrapWidth` pixels (0: only at line breaks), or null
    /// when it cannot be rendered (empty text, a font that fails to open).
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                           LineAlign align);
    /// Ends a frame: textures unused for a while are released.
    void EndFrame();
    /// Number of textures held (tests, statistics).
    size_t Size() const { return _entries.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* _renderer;
    FontFiles _fonts;
    std::map<std::pair<int, bool>, TTF_Font*> _fontsBySize;
    std::unordered_map<std::string, TextTexture> _entries;
    std::uint64_t _frame = 0;
};

}  // namespace frontend
