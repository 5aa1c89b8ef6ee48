#pragma once
// What both renderers report of the texts they drew, for the tests that look at the picture.

#include <algorithm>
#include <string>

#include "engine/node.h"

namespace frontend {

/// Where a text of the last frame drawn went, in canvas units (tests of the fit rule).
struct TextPlacement {
    const engine::Node* node = nullptr;
    std::string text;
    engine::Rect box;    // the node's rectangle
    engine::Rect drawn;  // the rendered lines, outline included
    float fontSize = 0;  // the size the fit chose
    int lines = 0;
    bool cut = false;
};

/// How text fills are drawn: as they are, or (for tests measuring contrast) left out or in one
/// colour; outlines are drawn as they are.
enum class TextFillMode { AsIs, Hidden, White, Black };

/// The axis-aligned bounds of a local rectangle under a node's matrix.
inline engine::Rect BoundsUnder(const engine::Affine& world, const engine::Rect& local) {
    const engine::Vec2 p[4] = {
        world.Apply({local.xMin, local.yMin}), world.Apply({local.xMax, local.yMin}),
        world.Apply({local.xMin, local.yMax}), world.Apply({local.xMax, local.yMax})};
    engine::Rect out{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const engine::Vec2& q : p) {
        out.xMin = std::min(out.xMin, q.x), out.xMax = std::max(out.xMax, q.x);
        out.yMin = std::min(out.yMin, q.y), out.yMax = std::max(out.yMax, q.y);
    }
    return out;
}

}  // namespace frontend
