#include "frontend/sdl/text_cache.h"

#include <algorithm>

#include "platform/platform.h"

namespace frontend {

namespace {
constexpr std::uint64_t kKeepFrames = 90;  // a text or font size unused this long is dropped
constexpr int kMaxPixelSize = 512;
// Texts cover the screen about once; a screenful of pixels held in textures leaves room for
// a changing text's recent values without keeping every number a score passed through.
constexpr std::size_t kScreensKept = 1;
constexpr std::size_t kMinPixels = 1u << 20;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : _renderer(renderer), _fonts(std::move(fonts)) {}

TextCache::~TextCache() {
    for (auto& [key, e] : _entries) SDL_DestroyTexture(e.texture);
    for (auto& [key, open] : _fontsBySize)
        if (open.font) TTF_CloseFont(open.font);
}

std::size_t TextCache::Budget(int outputWidth, int outputHeight) {
    return std::max(kMinPixels, kScreensKept * std::size_t(std::max(outputWidth, 1)) *
                                    std::size_t(std::max(outputHeight, 1)));
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fontsBySize.find(key); it != _fontsBySize.end()) {
        it->second.lastUsed = _frame;
        return it->second.font;
    }
    const std::filesystem::path& file = bold ? _fonts.bold : _fonts.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font)
        platform::GetLog().Error("Font: cannot open " + file.string() + ": " + TTF_GetError());
    else if (bold && _fonts.bold == _fonts.regular)
        TTF_SetFontStyle(font,
                         TTF_STYLE_BOLD);  // no bold face: let SDL_ttf embolden
    _fontsBySize[key] = {font, _frame};    // a failure is remembered too, so it is logged once
    return font;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  LineAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
           char('0' + int(align));
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    // Lines break between words only: a word wider than the box overflows it whole.
    if (wrapWidth > 0) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(" \n", start);
            if (end == std::string::npos) end = text.size();
            int w = 0, h = 0;
            if (end > start &&
                TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0)
                wrapWidth = std::max(wrapWidth, w + 1);
            start = end + 1;
        }
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, std::uint32_t(std::max(0, wrapWidth)));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    TextTexture entry{texture, surface->w, surface->h, _frame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _pixels += std::size_t(entry.width) * std::size_t(entry.height);
    return &(_entries[key] = entry);
}

void TextCache::Release(std::unordered_map<std::string, TextTexture>::iterator it) {
    _pixels -= std::size_t(it->second.width) * std::size_t(it->second.height);
    SDL_DestroyTexture(it->second.texture);
    _entries.erase(it);
}

void TextCache::EndFrame(int outputWidth, int outputHeight) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        if (_frame - it->second.lastUsed > kKeepFrames) Release(it);
        it = next;
    }
    // Over the budget, the least recently drawn go first; what this frame drew stays.
    const std::size_t budget = Budget(outputWidth, outputHeight);
    while (_pixels > budget) {
        auto oldest = std::min_element(
            _entries.begin(), _entries.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (oldest == _entries.end() || oldest->second.lastUsed == _frame) break;
        Release(oldest);
    }
    for (auto it = _fontsBySize.begin(); it != _fontsBySize.end();) {
        auto next = std::next(it);
        if (it->second.font && _frame - it->second.lastUsed > kKeepFrames) {
            TTF_CloseFont(it->second.font);
            _fontsBySize.erase(it);
        }
        it = next;
    }
    while (_fontsBySize.size() > kMaxFonts) {
        auto oldest = std::min_element(
            _fontsBySize.begin(), _fontsBySize.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (oldest->second.lastUsed == _frame) break;
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        _fontsBySize.erase(oldest);
    }
    ++_frame;
}

}  // namespace frontend
