#pragma once
// The game's sprites: every one painted in code at start and packed into one atlas.

#include <optional>
#include <string_view>

#include "engine/atlas.h"

namespace tenfold::content {

/// Paints every sprite of the game and packs them (a few tens of milliseconds).
engine::Atlas BuildAtlas();

/// One sprite painted on its own, unpacked (the gallery and tests look at single sprites).
engine::Bitmap PaintSprite(std::string_view name);

/// A sprite's size in pixels and its nine-slice border, known without painting it.
struct SpriteInfo {
    int width = 0;
    int height = 0;
    int border = 0;
};
/// The size of a sprite by name, or nothing for an unknown name.
std::optional<SpriteInfo> DescribeSprite(std::string_view name);

}  // namespace tenfold::content
