#pragma once
// Sprites stretched once to the size they are drawn at, for the software renderer: SDL's own
// filtered scaling with blending goes through a temporary surface on every draw. Only sizes asked
// for on two frames running are kept, so animated sizes do not fill the cache; all kept sizes
// together stay within a few screenfuls of pixels. Opaque sprites drawn enlarged and untinted are
// kept exactly as SDL's own bilinear stretch makes them, which it would otherwise rebuild in a
// temporary picture on every draw (the atlas and the output differ in format).

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace frontend {

class ScaledSpriteCache {
public:
    /// `atlas` is the atlas texture, ARGB8888 and streaming so it can be read (not owned; it must
    /// outlive the cache).
    ScaledSpriteCache(SDL_Renderer* renderer, SDL_Texture* atlas);
    ScaledSpriteCache(const ScaledSpriteCache&) = delete;
    ScaledSpriteCache& operator=(const ScaledSpriteCache&) = delete;
    ~ScaledSpriteCache();

    struct Hit {
        SDL_Texture* texture = nullptr;  // null: draw from the atlas as usual
        bool opaque = false;             // every pixel fully opaque
        bool buildsNextFrame = false;    // asked for the first time: built if asked again
    };
    /// The atlas part `src` stretched to width x height.
    Hit Get(const SDL_Rect& src, int width, int height);
    /// The atlas part `src` stretched to width x height pixel for pixel as SDL's bilinear
    /// stretch draws it (drawn unblended, it matches a stretched copy from the atlas).
    Hit GetExact(const SDL_Rect& src, int width, int height);
    /// Ends a frame drawn on an output of that size: drops sizes not used for a while and keeps
    /// the rest within the budget for that output.
    void EndFrame(int outputWidth, int outputHeight);
    /// Releases the exact stretches (while nothing moves; SDL draws the same without them, and
    /// they are kept again once the drawing resumes).
    void ReleaseExact();
    /// Pixels of all kept textures (tests, statistics).
    std::size_t Pixels() const { return _pixels; }
    /// The most pixels kept for an output of that size.
    static std::size_t Budget(int outputWidth, int outputHeight);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        std::size_t pixels = 0;
    };
    struct Key {
        int x, y, w, h, width, height;
        bool exact = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Hit Find(const Key& key, std::size_t largest);
    Entry Build(const SDL_Rect& src, int width, int height) const;
    Entry BuildExact(const SDL_Rect& src, int width, int height) const;
    void Evict(std::size_t budget);

    SDL_Renderer* _renderer;
    SDL_Texture* _atlas;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::unordered_set<Key, KeyHash> _askedBefore, _askedNow;
    std::uint64_t _frame = 0;
    std::size_t _pixels = 0;
    std::size_t _budget = 0;  // 0 until the first frame ends
};

}  // namespace frontend
