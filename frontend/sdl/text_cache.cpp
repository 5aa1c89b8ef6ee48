#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <limits>

#include "frontend/sdl/text_fit.h"
#include "platform/platform.h"
#include "platform/utf8.h"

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
    for (auto& [key, e] : _entries) {
        SDL_DestroyTexture(e.texture);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    for (auto& [key, open] : _fontsBySize)
        if (open.font) TTF_CloseFont(open.font);
}

std::size_t TextCache::Budget(int outputWidth, int outputHeight) {
    return std::max(kMinPixels, kScreensKept * std::size_t(std::max(outputWidth, 1)) *
                                    std::size_t(std::max(outputHeight, 1)));
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, bool fallback) {
    auto key = std::make_tuple(pixelSize, bold, fallback);
    if (auto it = _fontsBySize.find(key); it != _fontsBySize.end()) {
        it->second.lastUsed = _frame;
        return it->second.font;
    }
    const std::filesystem::path& file = fallback ? _fonts.fallback
                                        : bold   ? _fonts.bold
                                                 : _fonts.regular;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && !file.empty())
        platform::GetLog().Error("Font: cannot open " + file.string() + ": " + TTF_GetError());
    else if (font && bold && (fallback || _fonts.bold == _fonts.regular))
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // no bold face: let SDL_ttf embolden
    _fontsBySize[key] = {font, _frame};  // a failure is remembered too, so it is logged once
    return font;
}

std::vector<TextCache::Run> TextCache::Runs(const std::string& line, int pixelSize, bool bold) {
    TTF_Font* main = Font(pixelSize, bold);
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || _fonts.fallback.empty()) return {{line, main}};
    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size();) {
        // One UTF-8 character: its bytes and its code point.
        const platform::Utf8Char c = platform::DecodeUtf8OrReplacement(line, i);
        const std::size_t n = c.length;
        const std::uint32_t cp = c.codePoint;
        TTF_Font* font = main;
        if (main && !TTF_GlyphIsProvided32(main, cp))
            if (TTF_Font* other = Font(pixelSize, bold, true);
                other && TTF_GlyphIsProvided32(other, cp))
                font = other;
        if (runs.empty() || runs.back().font != font) runs.push_back({"", font});
        runs.back().text += line.substr(i, n);
        i += n;
    }
    return runs;
}

int TextCache::MeasureLine(const std::string& line, int pixelSize, bool bold) {
    int width = 0;
    for (const Run& run : Runs(line, pixelSize, bold)) {
        int w = 0, h = 0;
        if (run.font && TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

SDL_Surface* TextCache::RenderLine(const std::string& line, int pixelSize, bool bold, int outline) {
    // An empty line still takes its height; a space renders as nothing visible.
    std::vector<Run> runs = Runs(line.empty() ? " " : line, pixelSize, bold);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0, ascent = 0;
    for (const Run& run : runs) {
        if (!run.font) continue;
        TTF_SetFontOutline(run.font, outline);
        parts.push_back(
            TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
        TTF_SetFontOutline(run.font, 0);
        ascent = std::max(ascent, TTF_FontAscent(run.font));
    }
    if (parts.size() == 1) return parts.front();
    // The runs side by side on one baseline.
    for (std::size_t i = 0, p = 0; i < runs.size(); ++i) {
        if (!runs[i].font) continue;
        if (SDL_Surface* s = parts[p++]) {
            width += s->w;
            height = std::max(height, ascent - TTF_FontAscent(runs[i].font) + s->h);
        }
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                      32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (std::size_t i = 0, p = 0; i < runs.size(); ++i) {
        if (!runs[i].font) continue;
        SDL_Surface* s = parts[p++];
        if (!s) continue;
        if (out) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, ascent - TTF_FontAscent(runs[i].font), s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &dst);
        }
        x += s->w;
        SDL_FreeSurface(s);
    }
    return out;
}

SDL_Surface* TextCache::RenderLines(const std::vector<std::string>& lines, int pixelSize, bool bold,
                                    LineAlign align, int outline) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    const int skip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const std::string& line : lines) {
        SDL_Surface* s = RenderLine(line, pixelSize, bold, outline);
        if (s) width = std::max(width, s->w);
        rendered.push_back(s);
    }
    const int height = std::max(1, skip * int(lines.size()) + 2 * outline);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        if (out) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            int x = align == LineAlign::Left     ? 0
                    : align == LineAlign::Center ? (width - s->w) / 2
                                                 : width - s->w;
            SDL_Rect dst{x, int(i) * skip, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &dst);
        }
        SDL_FreeSurface(s);
    }
    return out;
}

const TextTexture* TextCache::Get(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return nullptr;
    const int pixelSize = std::min(request.pixelSize, kMaxPixelSize);
    const int minPixelSize = std::clamp(request.minPixelSize, 1, pixelSize);
    std::string key = request.text;
    key += '\x1f';
    for (int v : {pixelSize, minPixelSize, request.boxWidth, request.boxHeight, int(request.align),
                  request.outline, int(request.bold)})
        key += std::to_string(v) + ',';
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    if (!Font(pixelSize, request.bold)) return nullptr;
    const bool bold = request.bold;
    const FittedText fitted = FitText(
        request.text, pixelSize, minPixelSize, request.boxWidth, request.boxHeight,
        [&](const std::string& line, int size) { return MeasureLine(line, size, bold); },
        [&](int size) {
            TTF_Font* font = Font(size, bold);
            return font ? TTF_FontLineSkip(font) : size;
        });
    SDL_Surface* surface = RenderLines(fitted.lines, fitted.pixelSize, bold, request.align, 0);
    if (!surface) return nullptr;
    TextTexture entry;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    entry.width = surface->w, entry.height = surface->h;
    entry.pixelSize = fitted.pixelSize;
    entry.lines = int(fitted.lines.size());
    entry.cut = fitted.cut;
    entry.lastUsed = _frame;
    if (!entry.texture) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (request.outline > 0)
        if (SDL_Surface* grown =
                RenderLines(fitted.lines, fitted.pixelSize, bold, request.align, request.outline)) {
            // The stroke leaves wide stems hollow: the glyphs themselves fill them.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{request.outline, request.outline, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, grown, &at);
            entry.outline = SDL_CreateTextureFromSurface(_renderer, grown);
            entry.outlineWidth = request.outline;
            entry.pixels += std::size_t(grown->w) * std::size_t(grown->h);
            SDL_FreeSurface(grown);
            if (entry.outline) {
                SDL_SetTextureBlendMode(entry.outline, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.outline, SDL_ScaleModeLinear);
            }
        }
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.pixels += std::size_t(entry.width) * std::size_t(entry.height);
    _pixels += entry.pixels;
    return &(_entries[key] = entry);
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  LineAlign align) {
    TextRequest request;
    request.text = text;
    request.pixelSize = request.minPixelSize = pixelSize;
    request.bold = bold;
    request.boxWidth = wrapWidth;
    request.boxHeight = wrapWidth > 0 ? std::numeric_limits<int>::max() / 2 : 0;
    request.align = align;
    return Get(request);
}

void TextCache::Release(std::unordered_map<std::string, TextTexture>::iterator it) {
    _pixels -= it->second.pixels;
    SDL_DestroyTexture(it->second.texture);
    if (it->second.outline) SDL_DestroyTexture(it->second.outline);
    _entries.erase(it);
}

void TextCache::ReleaseUnused() {
    const std::uint64_t last = _frame == 0 ? 0 : _frame - 1;
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed < last) Release(it);
        it = next;
    }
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
