#pragma once
// A UI text: a UTF-8 string laid out inside the node's rectangle. It fits its rectangle: lines
// wrap between words, the size shrinks down to `minFontSize` until the lines fit, and at that size
// what still overflows is cut with an ellipsis. A rectangle of width 0 is no box at all.

#include <string>

#include "engine/graphic.h"

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    /// Height in canvas units.
    float fontSize = 48;
    /// The smallest size the fit may shrink to (0: three fifths of fontSize).
    float minFontSize = 0;
    /// An outline around the glyphs (width in canvas units, 0 for none), keeping a text readable
    /// over any background; it fades with the text's own alpha.
    float outlineWidth = 0;
    Color outlineColor{0.1f, 0.12f, 0.3f, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
