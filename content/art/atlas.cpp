/*
 * Packs painted sprites into one page and converts the resulting layout to and from JSON. Pack
 * first chooses a place for each sprite, which fixes the page height, and then allocates the page
 * and copies the pixels. LayoutJson writes the places without the pixels, and FromLayoutJson
 * checks such text and rebuilds an atlas that has a page size and sprites but an empty pixel
 * buffer.
 */
#include "content/art/atlas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>

namespace tenfold::content {

namespace {
constexpr int kPad = 2;  // extruded edge pixels around each sprite
constexpr int kPageWidth = 1280;
}  // namespace

const SpriteRect* Atlas::Find(std::string_view name) const {
    // The result points into _sprites, so it is valid only while this atlas keeps that vector
    // unchanged.
    for (const SpriteRect& s : _sprites)
        if (s.name == name) return &s;
    return nullptr;
}

Atlas Atlas::Pack(std::vector<Entry> entries) {
    // Indexes are sorted rather than the entries, so _sprites keeps the caller's order. The stable
    // sort keeps sprites of equal height in that order too, which makes the layout repeatable.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].image.height > entries[b].image.height;
    });
    int pageWidth = kPageWidth;
    // The widest sprite must fit with its padding, or the search below would find no column for
    // it. A 1400 pixel image widens the page to 1404.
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
            // The skyline holds the first free row of each column, so a sprite can rest no higher
            // than the largest value under its width. If a 50 x 50 image takes columns 0 to 53, a
            // second one finds row 54 at x = 0 but row 0 at x = 54 and goes there.
            const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            if (y < bestY) bestX = x, bestY = y;
        }
        // Columns that were lower than bestY are raised as well, so the gap beneath the sprite is
        // given up.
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
        // Alpha is the fourth byte of each pixel; the scan stops at the first value below 255.
        for (std::size_t a = 3; a < img.rgba.size() && r.opaque; a += 4)
            r.opaque = img.rgba[a] == 255;
    }
    atlas._page = Bitmap{pageWidth, pageHeight,
                         std::vector<std::uint8_t>(size_t(pageWidth) * pageHeight * 4, 0)};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Bitmap& img = entries[i].image;
        const SpriteRect& r = atlas._sprites[i];
        // Runs past the image on all sides while the source position is clamped, so the edge
        // pixels repeat into the padding. Filtered sampling at a sprite's edge then picks up its
        // own colour, not a neighbour's.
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

std::string Atlas::LayoutJson() const {
    nlohmann::json sprites = nlohmann::json::array();
    for (const SpriteRect& r : _sprites)
        sprites.push_back({r.name, r.x, r.y, r.width, r.height, r.borderLeft, r.opaque});
    return nlohmann::json{{"width", _page.width}, {"height", _page.height}, {"sprites", sprites}}
        .dump();
}

std::optional<Atlas> Atlas::FromLayoutJson(std::string_view json, std::string* error) {
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // below refuses.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    auto fail = [error](const std::string& why) {
        if (error) *error = "atlas layout: " + why;
        return std::nullopt;
    };
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
        return fail("not a layout");
    Atlas atlas;
    const int width = doc.value("width", 0), height = doc.value("height", 0);
    constexpr int kMaxSide = 8192;  // what a texture can hold
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail("a page of " + std::to_string(width) + " x " + std::to_string(height));
    atlas._page.width = width;
    atlas._page.height = height;
    // One bad sprite rejects the whole layout, so a caller never gets a partial atlas.
    for (const nlohmann::json& s : doc["sprites"]) {
        if (!s.is_array() || s.size() != 7 || !s[0].is_string() || !s[6].is_boolean())
            return fail("a sprite that is not [name, x, y, width, height, border, opaque]");
        for (int i = 1; i <= 5; ++i)
            if (!s[i].is_number_integer()) return fail("a sprite's place is not whole pixels");
        SpriteRect r;
        r.name = s[0].get<std::string>();
        r.x = s[1].get<int>(), r.y = s[2].get<int>();
        r.width = s[3].get<int>(), r.height = s[4].get<int>();
        r.borderLeft = r.borderRight = r.borderTop = r.borderBottom = s[5].get<int>();
        r.opaque = s[6].get<bool>();
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > width ||
            r.y + r.height > height || r.borderLeft < 0)
            return fail("sprite " + r.name + " lies outside the page");
        atlas._sprites.push_back(std::move(r));
    }
    return atlas;
}

}  // namespace tenfold::content
