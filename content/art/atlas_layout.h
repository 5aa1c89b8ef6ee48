#pragma once
// Where each sprite sits in the atlas page, as text: the web build paints the page into an image
// when it is made and the page reads the places back, so a phone never paints the art itself.

#include <optional>
#include <string>
#include <string_view>

#include "engine/atlas.h"

namespace tenfold::content {

/// The page's size and every sprite's place, border and opacity as JSON.
std::string AtlasLayoutJson(const engine::Atlas& atlas);

/// The atlas that text describes, without pixels; nothing (and `error` set) for text that is not
/// such a layout or places a sprite outside its page.
std::optional<engine::Atlas> AtlasFromLayoutJson(std::string_view json, std::string* error);

}  // namespace tenfold::content
