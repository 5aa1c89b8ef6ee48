/*
 * Packs sprite images into one page in two passes: the first places every rectangle on shelves,
 * the second allocates the page and copies the pixels, because the page height is known once the
 * last shelf is filled. Both passes use the entry's index, so sprite and entry stay matched
 * although placement follows height.
 */
#include "content/art/atlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tenfold::content {

namespace {
constexpr int kPad = 2;  // extruded edge pixels around each sprite
constexpr int kPageWidth = 1024;
}  // namespace

const SpriteRect* Atlas::Find(std::string_view name) const {
    for (const SpriteRect& s : _sprites)
        if (s.name == name) return &s;
    return nullptr;
}

Atlas Atlas::Pack(std::vector<Entry> entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting indices leaves the entries in place, and the stable sort keeps equal heights in
    // input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].image.height > entries[b].image.height;
    });
    int pageWidth = kPageWidth;
    for (const Entry& e : entries) pageWidth = std::max(pageWidth, e.image.width + 2 * kPad);

    Atlas atlas;
    atlas._sprites.resize(entries.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Bitmap& img = entries[i].image;
        int w = img.width + 2 * kPad, h = img.height + 2 * kPad;
        // A block 112 wide takes 116 with padding: eight reach 928, and a ninth would end at 1044,
        // so it opens a new shelf.
        if (x + w > pageWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        SpriteRect& r = atlas._sprites[i];
        r.name = entries[i].name;
        r.x = x + kPad;
        r.y = y + kPad;
        r.width = img.width;
        r.height = img.height;
        r.borderLeft = r.borderRight = r.borderTop = r.borderBottom = entries[i].border;
        x += w;
        shelf = std::max(shelf, h);
    }
    int pageHeight = y + shelf;
    atlas._page = Bitmap{pageWidth, pageHeight,
                         std::vector<std::uint8_t>(size_t(pageWidth) * pageHeight * 4, 0)};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Bitmap& img = entries[i].image;
        const SpriteRect& r = atlas._sprites[i];
        for (int py = -kPad; py < img.height + kPad; ++py) {
            // Padding repeats the nearest edge pixel; the image needs at least one pixel each way.
            int sy = std::clamp(py, 0, img.height - 1);
            for (int px = -kPad; px < img.width + kPad; ++px) {
                int sx = std::clamp(px, 0, img.width - 1);
                std::memcpy(atlas._page.At(r.x + px, r.y + py), img.At(sx, sy), 4);
            }
        }
    }
    return atlas;
}

}  // namespace tenfold::content
