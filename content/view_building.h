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

}  // namespace tenfold::content
