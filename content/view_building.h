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
/// A child covering the whole window, however tall or wide (dims, full-screen layers); its parents
/// must be centred on the canvas.
engine::Node& PlaceScreen(engine::Node& parent, std::string name);

}  // namespace tenfold::content
