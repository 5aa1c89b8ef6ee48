#pragma once
// What an image covers, as convex polygons in the node's local space with atlas pixel coordinates:
// nine-slice borders, preserved aspect, horizontal, vertical and radial fills. Each frontend's
// renderer only transforms and draws them.

#include <set>
#include <string>
#include <vector>

#include "engine/atlas.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"

namespace frontend {

struct TexturedPoint {
    float x, y;  // local space, y up
    float u, v;  // atlas pixels, v down
};

/// A convex polygon, drawn as a triangle fan from its first point.
using Polygon = std::vector<TexturedPoint>;

/// How an image fills its rectangle: the image's own settings, copied so a renderer can keep them
/// between frames.
struct ImageFill {
    engine::FillMethod fillMethod = engine::FillMethod::None;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool operator==(const ImageFill&) const = default;
};

/// The fill settings of `image`.
ImageFill FillOf(const engine::Image& image);

/// The sprite `image` shows (the plain white one when it names none), or null with one log line
/// per missing name, which `missing` remembers.
const engine::SpriteRect* ImageSprite(const engine::Atlas& atlas, const engine::Image& image,
                                      std::set<std::string>& missing);

/// The polygons of `image` on a node whose local rectangle is `rect`, using `sprite` (the plain
/// white sprite when the image names none: `plain` samples its middle, away from filtered edges).
/// True when they are upright quads (corners top-left, top-right, bottom-right, bottom-left),
/// false for a radial fill's fan.
bool ImagePolygons(const engine::SpriteRect& sprite, engine::Rect rect, const ImageFill& image,
                   bool plain, std::vector<Polygon>& out);

}  // namespace frontend
