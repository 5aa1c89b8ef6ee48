#pragma once
// Sprites stretched once to the size they are drawn at, for the software renderer: SDL's own
// filtered scaling with blending goes through a temporary surface on every draw. Only sizes asked
// for on two frames running are kept, so animated sizes do not fill the cache.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "content/art/bitmap.h"

namespace frontend {

class ScaledSpriteCache {
public:
    /// `page` is the atlas image (not owned; it must outlive the cache).
    ScaledSpriteCache(SDL_Renderer* renderer, const tenfold::content::Bitmap& page);
    ScaledSpriteCache(const ScaledSpriteCache&) = delete;
    ScaledSpriteCache& operator=(const ScaledSpriteCache&) = delete;
    ~ScaledSpriteCache();

    struct Hit {
        SDL_Texture* texture = nullptr;  // null: draw from the atlas as usual
        bool opaque = false;             // every pixel fully opaque
    };
    /// The atlas part `src` stretched to width x height.
    Hit Get(const SDL_Rect& src, int width, int height);
    /// Ends a frame: drops sizes not used for a while.
    void EndFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        std::size_t pixels = 0;
    };
    struct Key {
        int x, y, w, h, width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Entry Build(const SDL_Rect& src, int width, int height) const;
    void Evict(std::size_t budget);

    SDL_Renderer* _renderer;
    const tenfold::content::Bitmap* _page;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::unordered_set<Key, KeyHash> _askedBefore, _askedNow;
    std::uint64_t _frame = 0;
    std::size_t _pixels = 0;
};

}  // namespace frontend
