#pragma once
// A UI image: a named sprite drawn over the node's rectangle, optionally partly filled.

#include <string>

#include "engine/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Where the fill starts. Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
/// radial: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 2, RadialLeft = 3 };

class Image : public Graphic {
public:
    /// Sprite name in the atlas; empty draws a plain rectangle in `color`.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    /// Visible part, 0..1 (only with a fill method).
    float fillAmount = 1;
    /// Radial fills turn clockwise.
    bool fillClockwise = true;
    /// Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
};

}  // namespace engine
