#include "engine/atlas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace engine {

namespace {
constexpr int kPad = 2;  // extruded edge pixels around each sprite
constexpr int kPageWidth = 1280;
}  // namespace

const SpriteRect* Atlas::Find(std::string_view name) const {
    for (const SpriteRect& s : _sprites)
        if (s.name == name) return &s;
    return nullptr;
}

Atlas Atlas::Pack(std::vector<Entry> entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].image.height > entries[b].image.height;
    });
    int pageWidth = kPageWidth;
    for (const Entry& e : entries) pageWidth = std::max(pageWidth, e.image.width + 2 * kPad);

    Atlas atlas;
    atlas._sprites.resize(entries.size());
    // Skyline packing, tallest first: each sprite goes where it would sit lowest (leftmost on a
    // tie), so short sprites fill in beside tall ones instead of leaving a shelf's gap.
    std::vector<int> skyline(size_t(pageWidth), 0);
    int pageHeight = 0;
    for (size_t i : order) {
        const Bitmap& img = entries[i].image;
        const int w = img.width + 2 * kPad, h = img.height + 2 * kPad;
        int bestX = 0, bestY = std::numeric_limits<int>::max();
        for (int x = 0; x + w <= pageWidth; ++x) {
            const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            if (y < bestY) bestX = x, bestY = y;
        }
        std::fill(skyline.begin() + bestX, skyline.begin() + bestX + w, bestY + h);
        pageHeight = std::max(pageHeight, bestY + h);
        SpriteRect& r = atlas._sprites[i];
        r.name = entries[i].name;
        r.x = bestX + kPad;
        r.y = bestY + kPad;
        r.width = img.width;
        r.height = img.height;
        r.borderLeft = r.borderRight = r.borderTop = r.borderBottom = entries[i].border;
        r.opaque = !img.rgba.empty();
        for (std::size_t a = 3; a < img.rgba.size() && r.opaque; a += 4)
            r.opaque = img.rgba[a] == 255;
    }
    atlas._page = Bitmap{pageWidth, pageHeight,
                         std::vector<std::uint8_t>(size_t(pageWidth) * pageHeight * 4, 0)};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Bitmap& img = entries[i].image;
        const SpriteRect& r = atlas._sprites[i];
        for (int py = -kPad; py < img.height + kPad; ++py) {
            int sy = std::clamp(py, 0, img.height - 1);
            for (int px = -kPad; px < img.width + kPad; ++px) {
                int sx = std::clamp(px, 0, img.width - 1);
                std::memcpy(atlas._page.At(r.x + px, r.y + py), img.At(sx, sy), 4);
            }
        }
    }
    return atlas;
}

Atlas Atlas::FromLayout(int width, int height, std::vector<SpriteRect> sprites) {
    Atlas atlas;
    atlas._page.width = width;
    atlas._page.height = height;
    atlas._sprites = std::move(sprites);
    return atlas;
}

}  // namespace engine
