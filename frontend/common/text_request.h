#pragma once
// How a text node is drawn, decided once for both builds: its size at the output's scale, the
// smallest size the fit rule may shrink it to, the box its lines and outline must stay in, whether
// its outline shows, and where the rendered block sits in the node's rectangle.

#include <string>

#include "engine/math.h"
#include "engine/node.h"

namespace frontend {

struct DrawItem;

/// Horizontal alignment of the lines of a text.
enum class LineAlign { Left, Center, Right };

/// What to lay out: sizes in output pixels.
struct TextRequest {
    std::string text;
    int pixelSize = 0;
    int minPixelSize = 0;
    bool bold = false;
    int boxWidth = 0;  // 0: no box, lines break only at line breaks
    int boxHeight = 0;
    LineAlign align = LineAlign::Center;
    int outline = 0;  // outline thickness, 0 for none
};

/// The largest pixel size a text is laid out at.
inline constexpr int kMaxTextPixelSize = 512;
/// The smallest size a text shrinks to when its node names none, as a share of its size.
inline constexpr float kDefaultMinSizeShare = 0.6f;
/// An outline whose colour is this close to the fill's adds nothing and is left out.
inline constexpr float kOutlineMinContrast = 2;

/// The request for a text drawn at `scale` output pixels per canvas unit.
TextRequest RequestFor(const DrawItem& text, float scale);

/// The colours a text is drawn in: its outline fades with the text.
struct TextColors {
    engine::Color fill;
    engine::Color outline;
};
TextColors ColorsFor(const DrawItem& text);

/// Where a rendered text goes, in the node's local canvas units: the lines, and the outline
/// block around them (empty without an outline).
struct TextBlock {
    engine::Rect fill;
    engine::Rect outline;
};

/// Places a rendered block of `width` x `height` output pixels (the outline's block is
/// `outlineWidth` pixels larger on each side, 0 for none) in the text's rectangle by its
/// alignment; the outline stays inside the rectangle too.
TextBlock PlaceText(const DrawItem& text, float scale, int width, int height, int outlineWidth);

}  // namespace frontend
