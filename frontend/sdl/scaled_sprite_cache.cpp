/*
 * Keeps atlas sprites as textures already stretched to the size they are drawn at. Get and
 * GetExact share Find, which hands back a kept texture or, for a size also asked for in the frame
 * before, builds one by locking the atlas and reading its pixels. EndFrame has to run after each
 * frame: it moves the asked sizes on, without which nothing would be built, sets the pixel budget
 * and drops what is stale. Evict relies on _pixels following each entry added or destroyed.
 */
#include "frontend/sdl/scaled_sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/sdl/texture_upload.h"

namespace frontend {

namespace {

constexpr std::uint64_t kKeepFrames = 120;
// A frame overdraws the screen two or three times at most; more kept than that is memory spent
// on sprites nobody is looking at.
constexpr std::size_t kScreensKept = 3;
constexpr std::size_t kMaxPixels = 12u << 20;  // 48 MB of textures at most, whatever the output
constexpr int kMaxSide = 4096;

}  // namespace

std::size_t ScaledSpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = 0;
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, int(k.exact)})
        h = h * 1000003u ^ std::size_t(v);
    return h;
}

ScaledSpriteCache::ScaledSpriteCache(SDL_Renderer* renderer, SDL_Texture* atlas)
    : _renderer(renderer), _atlas(atlas) {}

ScaledSpriteCache::~ScaledSpriteCache() {
    for (auto& [key, e] : _entries) SDL_DestroyTexture(e.texture);
}

ScaledSpriteCache::Entry ScaledSpriteCache::Build(const SDL_Rect& src, int width,
                                                  int height) const {
    // Area-averaged bilinear samples in premultiplied colour: no dark fringes, and shrinking a
    // large sprite keeps its thin lines.
    float sx = float(src.w) / width, sy = float(src.h) / height;
    // One sample per output pixel along an axis that grows, up to four along one that shrinks: 300
    // pixels to 100 gives sx = 3 and three samples, 1000 to 100 stops at four, 2.5 source pixels
    // apart.
    int nx = std::clamp(int(std::ceil(sx)), 1, 4), ny = std::clamp(int(std::ceil(sy)), 1, 4);
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4);
    bool opaque = true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_atlas, nullptr, &pixels, &pitch) != 0) return {};
    // Channels in RGBA order out of ARGB8888 words.
    constexpr int kShift[4] = {16, 8, 0, 24};
    // Neighbours outside src are clamped to its edge; otherwise whatever lies next to it in the
    // atlas would bleed in.
    auto fetch = [&](int x, int y, int c) {
        x = std::clamp(x, src.x, src.x + src.w - 1);
        y = std::clamp(y, src.y, src.y + src.h - 1);
        const auto* row = static_cast<const std::uint32_t*>(pixels) + std::size_t(y) * (pitch / 4);
        return float((row[x] >> kShift[c]) & 0xFF);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    // The half pixels line up pixel centres. Enlarging 10 to 20 from src.x = 0, x
                    // = 0 gives u = -0.25, so u0 = -1 and fu = 0.75; floor matters here, as a
                    // plain cast would give 0 and a negative weight.
                    float u = src.x + (x + (i + 0.5f) / nx) * sx - 0.5f;
                    float v = src.y + (y + (j + 0.5f) / ny) * sy - 0.5f;
                    int u0 = int(std::floor(u)), v0 = int(std::floor(v));
                    float fu = u - u0, fv = v - v0;
                    const float w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
                    const int du[4] = {0, 1, 0, 1}, dv[4] = {0, 0, 1, 1};
                    for (int k = 0; k < 4; ++k) {
                        // Colour is weighted by alpha and divided by the summed alpha below:
                        // opaque white and clear black in equal parts give white at alpha 128, not
                        // grey.
                        float a = fetch(u0 + du[k], v0 + dv[k], 3) * w[k];
                        for (int c = 0; c < 3; ++c) acc[c] += fetch(u0 + du[k], v0 + dv[k], c) * a;
                        acc[3] += a;
                    }
                }
            }
            std::uint8_t* d = &out[(std::size_t(y) * width + x) * 4];
            float alpha = acc[3] / (nx * ny);
            for (int c = 0; c < 3; ++c)
                d[c] = acc[3] > 0
                           ? std::uint8_t(std::lround(std::clamp(acc[c] / acc[3], 0.f, 255.f)))
                           : 0;
            d[3] = std::uint8_t(std::lround(std::clamp(alpha, 0.f, 255.f)));
            opaque = opaque && d[3] == 255;
        }
    }
    SDL_UnlockTexture(_atlas);
    Entry e;
    e.texture = CreateRgbaTexture(_renderer, width, height, out.data());
    if (!e.texture) return e;
    e.opaque = opaque;
    e.pixels = std::size_t(width) * height;
    return e;
}

std::size_t ScaledSpriteCache::Budget(int outputWidth, int outputHeight) {
    // 1080 x 1920 allows 6,220,800 pixels; 3840 x 2160 would come to 24,883,200 and gets the cap
    // of 12,582,912.
    return std::min(kMaxPixels, kScreensKept * std::size_t(std::max(outputWidth, 1)) *
                                    std::size_t(std::max(outputHeight, 1)));
}

ScaledSpriteCache::Entry ScaledSpriteCache::BuildExact(const SDL_Rect& src, int width,
                                                       int height) const {
    Entry e;
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (!e.texture) return e;
    int atlasWidth = 0, atlasHeight = 0;
    SDL_QueryTexture(_atlas, nullptr, nullptr, &atlasWidth, &atlasHeight);
    bool done = false;
    if (SDL_LockTexture(_atlas, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(e.texture, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* page = SDL_CreateRGBSurfaceWithFormatFrom(
                from, atlasWidth, atlasHeight, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(to, width, height, 32, toPitch,
                                                                  SDL_PIXELFORMAT_ARGB8888);
            // The very call SDL's scaled copy makes into its temporary picture.
            done = page && out && SDL_SoftStretchLinear(page, &src, out, nullptr) == 0;
            // The surfaces only wrap the locked memory, so they go before the unlocks; freeing a
            // null one does nothing.
            SDL_FreeSurface(page);
            SDL_FreeSurface(out);
            SDL_UnlockTexture(e.texture);
        }
        SDL_UnlockTexture(_atlas);
    }
    if (!done) {
        SDL_DestroyTexture(e.texture);
        return {};
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
    // Taken as given, not measured as in Build: GetExact is for sprites whose pixels are all
    // opaque.
    e.opaque = true;
    e.pixels = std::size_t(width) * height;
    return e;
}

ScaledSpriteCache::Hit ScaledSpriteCache::Get(const SDL_Rect& src, int width, int height) {
    const std::size_t budget = _budget ? _budget : kMaxPixels;
    // One entry may take a quarter of the budget: 1,555,200 pixels for a 1080 x 1920 output, so
    // 1080 x 1440 just fits.
    return Find({src.x, src.y, src.w, src.h, width, height, false}, budget / 4);
}

ScaledSpriteCache::Hit ScaledSpriteCache::GetExact(const SDL_Rect& src, int width, int height) {
    // A whole-screen backdrop is the usual case, and SDL would make one that size every frame.
    const std::size_t budget = _budget ? _budget : kMaxPixels;
    // Half the budget is 3,110,400 pixels for a 1080 x 1920 output, room for its full 2,073,600.
    return Find({src.x, src.y, src.w, src.h, width, height, true}, budget / 2);
}

ScaledSpriteCache::Hit ScaledSpriteCache::Find(const Key& key, std::size_t largest) {
    const int width = key.width, height = key.height;
    // Refused sizes are not noted as asked, and buildsNextFrame stays false: waiting a frame would
    // not help.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        std::size_t(width) * height > largest)
        return {};
    const std::size_t budget = _budget ? _budget : kMaxPixels;
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return {it->second.texture, it->second.opaque};
    }
    // Noted before the check, so a size whose build fails is tried again as long as it is asked
    // for each frame.
    _askedNow.insert(key);
    // Maybe an animated size: wait a frame.
    if (!_askedBefore.contains(key)) return {nullptr, false, /*buildsNextFrame=*/true};
    const SDL_Rect src{key.x, key.y, key.w, key.h};
    Entry e = key.exact ? BuildExact(src, width, height) : Build(src, width, height);
    if (!e.texture) return {};
    // Stamped before Evict runs: left at 0, the new entry would rank among the oldest.
    e.lastUsed = _frame;
    _pixels += e.pixels;
    _entries[key] = e;
    Evict(budget);
    return {e.texture, e.opaque};
}

void ScaledSpriteCache::Evict(std::size_t budget) {
    while (_pixels > budget && !_entries.empty()) {
        auto oldest = std::min_element(
            _entries.begin(), _entries.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        _pixels -= oldest->second.pixels;
        SDL_DestroyTexture(oldest->second.texture);
        _entries.erase(oldest);
    }
}

// Hits are not noted in _askedNow, so a released size has to be asked for in two frames running
// before it is built again.
void ScaledSpriteCache::ReleaseExact() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->first.exact) {
            _pixels -= it->second.pixels;
            SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledSpriteCache::EndFrame(int outputWidth, int outputHeight) {
    ++_frame;
    _budget = Budget(outputWidth, outputHeight);
    // This frame's keys become the ones Find checks, and the clear then drops those of the frame
    // before.
    _askedBefore.swap(_askedNow);
    _askedNow.clear();
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A size last used in frame 10 goes when _frame reaches 131.
        if (_frame - it->second.lastUsed > kKeepFrames) {
            _pixels -= it->second.pixels;
            SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    Evict(_budget);
}

}  // namespace frontend
