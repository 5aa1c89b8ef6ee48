/*
 * Turns text requests into textures and keeps them in a map keyed by the text and its layout
 * values. Get finds or builds an entry and stamps it with the current frame number; EndFrame
 * evicts by that stamp and by total pixels, then advances the number. _pixels follows each
 * insertion and release, so the total is never recounted. A pointer from Get holds until its entry
 * is released.
 */
#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "frontend/common/text_layout.h"

namespace frontend {

namespace {
constexpr std::uint64_t kKeepFrames = 90;  // a text unused this long is dropped
// Texts cover the screen about once; a screenful of pixels held in textures leaves room for
// a changing text's recent values without keeping every number a score passed through.
constexpr std::size_t kScreensKept = 1;
constexpr std::size_t kMinPixels = 1u << 20;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : _renderer(renderer), _glyphs(std::move(fonts)) {}

TextCache::~TextCache() {
    // The renderer must outlive the cache: destroying it frees its textures too, and these handles
    // would dangle.
    for (auto& [key, e] : _entries) {
        SDL_DestroyTexture(e.texture);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
}

// A 1920 x 1080 output allows 2,073,600 pixels; 540 x 960 would give 518,400, so the floor of
// 1,048,576 applies. Sizes below 1 are raised before the cast, which would make a negative one
// huge.
std::size_t TextCache::Budget(int outputWidth, int outputHeight) {
    return std::max(kMinPixels, kScreensKept * std::size_t(std::max(outputWidth, 1)) *
                                    std::size_t(std::max(outputHeight, 1)));
}

SDL_Texture* TextCache::Upload(const Coverage& coverage) {
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          coverage.width, coverage.height);
    if (!texture) return nullptr;
    // Coverage becomes the alpha of a white pixel: 128 gives 0x80FFFFFF. The upload reads width x
    // height pixels, so values must hold that many.
    std::vector<Uint32> pixels(coverage.values.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Uint32(coverage.values[i]) << 24 | 0xFFFFFFu;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), coverage.width * int(sizeof(Uint32)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

const TextTexture* TextCache::Get(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return nullptr;
    // A request field that changes the picture must be part of the key, or two pictures would
    // share one entry. The commas keep 12 then 3 apart from 1 then 23.
    std::string key = request.text;
    key += '\x1f';
    for (int v : {request.pixelSize, request.minPixelSize, request.boxWidth, request.boxHeight,
                  int(request.align), request.outline, int(request.bold)})
        key += std::to_string(v) + ',';
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    const LaidOutText laid = LayOutText(request, _glyphs);
    // Failures are not stored, so the same request is laid out again next time.
    if (laid.fill.values.empty()) return nullptr;
    TextTexture entry;
    entry.texture = Upload(laid.fill);
    if (!entry.texture) return nullptr;
    entry.width = laid.fill.width, entry.height = laid.fill.height;
    entry.pixelSize = laid.pixelSize;
    entry.lines = laid.lines;
    entry.cut = laid.cut;
    entry.lastUsed = _frame;
    entry.pixels = std::size_t(entry.width) * std::size_t(entry.height);
    if (laid.outlineWidth > 0) {
        // If only the outline fails, the text is kept without one and outlineWidth stays 0.
        entry.outline = Upload(laid.outline);
        if (entry.outline) {
            entry.outlineWidth = laid.outlineWidth;
            entry.pixels += std::size_t(laid.outline.width) * std::size_t(laid.outline.height);
        }
    }
    // Nothing is evicted here, so a later Get in the same frame cannot invalidate a pointer handed
    // out earlier.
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

// Invalidates the iterator, so the loops that walk the map fetch the next one before calling this.
void TextCache::Release(std::unordered_map<std::string, TextTexture>::iterator it) {
    _pixels -= it->second.pixels;
    SDL_DestroyTexture(it->second.texture);
    if (it->second.outline) SDL_DestroyTexture(it->second.outline);
    _entries.erase(it);
}

void TextCache::ReleaseUnused() {
    // EndFrame has already advanced _frame: after frame 7 it is 8, so stamps of 7 stay and 6 goes.
    // At 0 the subtraction would wrap.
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
        // At frame 100 a stamp of 10 stays (90) and 9 goes (91).
        if (_frame - it->second.lastUsed > kKeepFrames) Release(it);
        it = next;
    }
    // Over the budget, the least recently drawn go first; what this frame drew stays.
    const std::size_t budget = Budget(outputWidth, outputHeight);
    while (_pixels > budget) {
        auto oldest = std::min_element(
            _entries.begin(), _entries.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        // If even the oldest entry was drawn this frame, all were, and the total may stay over the
        // budget.
        if (oldest == _entries.end() || oldest->second.lastUsed == _frame) break;
        Release(oldest);
    }
    _glyphs.EndFrame();
    // Advanced last, because the tests above take _frame as the frame just drawn.
    ++_frame;
}

}  // namespace frontend
