#pragma once
// A sprite atlas: sprites packed into one RGBA page, found by name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/bitmap.h"

namespace engine {

/// Where one sprite sits in the atlas page, in pixels.
struct SpriteRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    /// Nine-slice borders: the edges that keep their size when the sprite is stretched (all zero
    /// for a sprite that simply scales).
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    /// Every texel fully opaque: a renderer may draw it without blending.
    bool opaque = false;
};

class Atlas {
public:
    /// The packed page.
    const Bitmap& Page() const { return _page; }
    /// Lets the page's pixels go once a texture holds them; its size and the sprites stay.
    void ReleasePixels() { std::vector<std::uint8_t>().swap(_page.rgba); }
    /// Every sprite, in the order they were added.
    const std::vector<SpriteRect>& Sprites() const { return _sprites; }
    /// The sprite of that name, or null.
    const SpriteRect* Find(std::string_view name) const;

    /// Packs sprites into one page (shelves by height, with extruded edges between them).
    struct Entry {
        std::string name;
        Bitmap image;
        int border = 0;  // the same nine-slice border on all four edges
    };
    static Atlas Pack(std::vector<Entry> entries);
    /// The places of a page whose pixels live elsewhere (the web page's image painted at build
    /// time): its size and sprites, no pixels.
    static Atlas FromLayout(int width, int height, std::vector<SpriteRect> sprites);

private:
    Bitmap _page;
    std::vector<SpriteRect> _sprites;
};

}  // namespace engine
