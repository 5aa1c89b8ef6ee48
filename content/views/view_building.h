#pragma once
// The builders every view lays out its node trees with: placed children, images, bold texts,
// button looks, tap buttons and dims, in the game's palette.

#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/text.h"
#include "ui/palette.h"

namespace engine {
class Node;
class Image;
}  // namespace engine

namespace tenfold {
class CommonButton;
}

namespace tenfold::content {

/// A child at a local position with a size.
engine::Node& Place(engine::Node& parent, std::string name, engine::Vec2 at, engine::Vec2 size);
/// A child covering the whole window, however tall or wide (dims, full-screen layers); its parents
/// must be centred on the canvas.
engine::Node& PlaceScreen(engine::Node& parent, std::string name);

/// An image on the node that only decorates: taps go through it.
engine::Image& AddImage(engine::Node& node, std::string_view sprite,
                        engine::Color color = palette::kWhite);
/// An image on the node that takes taps (a button's art, a panel, a dim).
engine::Image& AddHitImage(engine::Node& node, std::string_view sprite,
                           engine::Color color = palette::kWhite);
/// A decorating image on a new child of the parent.
engine::Image& PlaceImage(engine::Node& parent, std::string name, std::string_view sprite,
                          engine::Vec2 at, engine::Vec2 size,
                          engine::Color color = palette::kWhite);
/// Keeps the image's art in its proportions inside its rectangle.
engine::Image& KeepAspect(engine::Image& image);
/// A bold text on the node.
engine::Text& AddText(engine::Node& node, std::string text, float fontSize,
                      engine::Color color = palette::kWhite,
                      engine::TextAlign align = engine::TextAlign::MiddleCenter);
/// A bold text on a new child of the parent.
engine::Text& PlaceText(engine::Node& parent, std::string name, std::string text, engine::Vec2 at,
                        engine::Vec2 size, float fontSize, engine::Color color = palette::kWhite);
/// A screen-wide dim under the parent that takes every tap behind what is shown over it.
engine::Node& PlaceDim(engine::Node& parent, std::string name);

/// The icon drawn over a button's background, a share of the button's size.
struct ButtonIcon {
    std::string_view sprite;
    float share = 0.55f;
    bool preserveAspect = false;
};
/// One look of a button (normal, pressed, ...) as a child filling it: its background, which
/// takes taps, with the icon on top if any; returns the background.
engine::Image& AddButtonLook(engine::Node& button, std::string name, std::string_view background,
                             bool shown, ButtonIcon icon = {});
/// A button with a normal and a pressed look.
CommonButton& PlaceCommonButton(engine::Node& parent, std::string name, engine::Vec2 at,
                                engine::Vec2 size, std::string_view normal,
                                std::string_view pressed, ButtonIcon icon = {});
/// A white label "Text" across a button, a little above its middle: the art's shadow is below.
engine::Text& PlaceButtonLabel(engine::Node& button, std::string text, engine::Vec2 size,
                               float fontSize);
/// A button of one look whose tap runs `action`.
engine::Node& PlaceTapButton(engine::Node& parent, std::string name, engine::Vec2 at,
                             engine::Vec2 size, std::string_view sprite,
                             std::function<void()> action);

/// A dark outline around a text, so it reads on any background while its own colour stays.
void Outline(engine::Text& text, engine::Color color = palette::kOutline);
/// Outlines every light text at or under the node (run on finished trees and on templates).
void OutlineLightTexts(engine::Node& root);
/// Canvas units of the smallest touch target: 48 dp on the narrowest phone (360 px for the
/// 1080-unit canvas: 3 units a pixel).
inline constexpr float kTouchTarget = 144;
/// Grows every hit-testable image of every button under `root` to at least kTouchTarget on each
/// side with an invisible area behind its art, centred on it, shown and hidden with it. Run on
/// the finished scene: the sizes are measured through the parents' scales.
void EnsureTouchAreas(engine::Node& root);

}  // namespace tenfold::content
