/*
 * Converts an atlas layout to JSON and back, leaving the pixels out. Both functions share one
 * format: the page size plus a seven-item array per sprite, read by position, so a change to one
 * needs the same change in the other. The reader checks types and bounds before it builds the
 * atlas and reports the first problem through error, if that is not null.
 */
#include "content/art/atlas_layout.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace tenfold::content {

std::string AtlasLayoutJson(const engine::Atlas& atlas) {
    nlohmann::json sprites = nlohmann::json::array();
    for (const engine::SpriteRect& r : atlas.Sprites())
        sprites.push_back({r.name, r.x, r.y, r.width, r.height, r.borderLeft, r.opaque});
    return nlohmann::json{
        {"width", atlas.Page().width}, {"height", atlas.Page().height}, {"sprites", sprites}}
        .dump();
}

std::optional<engine::Atlas> AtlasFromLayoutJson(std::string_view json, std::string* error) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    auto fail = [error](const std::string& why) {
        if (error) *error = "atlas layout: " + why;
        return std::nullopt;
    };
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
        return fail("not a layout");
    const nlohmann::json& w = doc.value("width", nlohmann::json());
    const nlohmann::json& h = doc.value("height", nlohmann::json());
    constexpr int kMaxSide = 8192;  // what a texture can hold
    // A missing or non-integer size becomes 0, so the range check below refuses it along with
    // negative sizes.
    const int width = w.is_number_integer() ? w.get<int>() : 0;
    const int height = h.is_number_integer() ? h.get<int>() : 0;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail("a page of " + std::to_string(width) + " x " + std::to_string(height));
    std::vector<engine::SpriteRect> sprites;
    for (const nlohmann::json& s : doc["sprites"]) {
        if (!s.is_array() || s.size() != 7 || !s[0].is_string() || !s[6].is_boolean())
            return fail("a sprite that is not [name, x, y, width, height, border, opaque]");
        for (int i = 1; i <= 5; ++i)
            if (!s[i].is_number_integer()) return fail("a sprite's place is not whole pixels");
        engine::SpriteRect r;
        r.name = s[0].get<std::string>();
        r.x = s[1].get<int>(), r.y = s[2].get<int>();
        r.width = s[3].get<int>(), r.height = s[4].get<int>();
        r.borderLeft = r.borderRight = r.borderTop = r.borderBottom = s[5].get<int>();
        r.opaque = s[6].get<bool>();
        // Subtracting from the page size avoids a sum that could overflow for huge positions. On a
        // page 1280 wide, x = 1200 passes with width 80 (1200 > 1200 is false) and fails with
        // width 81 (1200 > 1199).
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x > width - r.width ||
            r.y > height - r.height || r.borderLeft < 0)
            return fail("sprite " + r.name + " lies outside the page");
        sprites.push_back(std::move(r));
    }
    return engine::Atlas::FromLayout(width, height, std::move(sprites));
}

}  // namespace tenfold::content
