#pragma once
// The game's sprite atlas: every sprite painted in code and packed into one RGBA page, at start
// on the desktop and when the web build is made for the page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/bitmap.h"

namespace tenfold::content {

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

    /// The places of a page painted elsewhere (at build time, for the web build), without its
    /// pixels: what AtlasLayoutJson wrote, or nothing (and `error` set) for text that is not one.
    static std::optional<Atlas> FromLayoutJson(std::string_view json, std::string* error);
    /// The page's size and every sprite's place, border and opacity as JSON.
    std::string LayoutJson() const;

private:
    Bitmap _page;
    std::vector<SpriteRect> _sprites;
};

/// Paints every sprite of the game and packs them (a few tens of milliseconds).
Atlas BuildAtlas();

/// One sprite painted on its own, unpacked (the gallery and tests look at single sprites).
Bitmap PaintSprite(std::string_view name);

/// A sprite's size in pixels and its nine-slice border, known without painting it.
struct SpriteInfo {
    int width = 0;
    int height = 0;
    int border = 0;
};
/// The size of a sprite by name, or nothing for an unknown name.
std::optional<SpriteInfo> DescribeSprite(std::string_view name);

}  // namespace tenfold::content
