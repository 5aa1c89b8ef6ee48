#pragma once
// A UI text: a UTF-8 string laid out inside the node's rectangle.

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
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
