#pragma once
// The image and text helpers of the dialogs (calendar, end of game, rating, settings).

#include <string>
#include <string_view>

#include "content/views/view_building.h"
#include "engine/math.h"

namespace tenfold::content {

/// An image on the node; hit-testable unless it only decorates.
engine::Image& AddImage(engine::Node& node, std::string_view sprite, bool raycast,
                        engine::Color color = engine::Color::White());
/// A bold text placed under the parent.
engine::Text& AddText(engine::Node& parent, std::string name, std::string text, engine::Vec2 at,
                      engine::Vec2 size, float fontSize, engine::Color color);

}  // namespace tenfold::content
