#pragma once
// Which texts a player can read in the frame: those drawn after the last dim shown (a dim covers
// everything under it). The contrast and fit checks of both builds judge these.

#include <set>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tenfold::content {

std::set<const engine::Node*> ReadableTexts(const engine::Engine& engine);

}  // namespace tenfold::content
