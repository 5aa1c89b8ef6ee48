#pragma once
// What an image covers, as convex polygons in the node's local space with atlas pixel coordinates:
// nine-slice borders, preserved aspect, horizontal, vertical and radial fills. The renderer only
// transforms and draws them.

#include <vector>

#include "content/art/atlas.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"

namespace frontend::web {

struct TexturedPoint {
    float x, y;  // local space, y up
    float u, v;  // atlas pixels, v down
};

/// A convex polygon, drawn as a triangle fan from its first point.
using Polygon = std::vector<TexturedPoint>;

/// The polygons of `image` on a node whose local rectangle is `rect`, using `sprite` (the plain
/// white sprite when the image names none: `plain` samples its middle, away from filtered edges).
void ImagePolygons(const tenfold::content::SpriteRect& sprite, engine::Rect rect,
                   const engine::Image& image, bool plain, std::vector<Polygon>& out);

}  // namespace frontend::web
