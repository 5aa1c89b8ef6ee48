#pragma once
// Small pieces the scene builders share when they lay out their node trees.

#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {
class Node;
class Image;
class Text;
}  // namespace engine

namespace tenfold::content {

/// A child at a local position with a size.
engine::Node& Place(engine::Node& parent, std::string name, engine::Vec2 at, engine::Vec2 size);
/// A dark outline around a text, so it reads on any background while its own colour stays.
void Outline(engine::Text& text, engine::Color color = {0.09f, 0.1f, 0.26f, 1});
/// Outlines every light text at or under the node (run on finished trees and on templates).
void OutlineLightTexts(engine::Node& root);
/// Canvas units of the smallest touch target: 48 dp on the narrowest phone (360 px for the
/// 1080-unit canvas: 3 units a pixel).
inline constexpr float kTouchTarget = 144;
/// Grows every hit-testable image of every button under `root` to at least kTouchTarget on each
/// side with an invisible area behind its art, centred on it, shown and hidden with it. Run on
/// the finished scene: the sizes are measured through the parents' scales.
void EnsureTouchAreas(engine::Node& root);
/// A child covering the whole window, however tall or wide (dims, full-screen layers); its parents
/// must be centred on the canvas.
engine::Node& PlaceScreen(engine::Node& parent, std::string name);

}  // namespace tenfold::content
