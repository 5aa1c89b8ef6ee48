#include "frontend/common/text_request.h"

#include <algorithm>
#include <cmath>

#include "frontend/common/draw_list.h"

namespace frontend {

TextRequest RequestFor(const DrawItem& text, float scale) {
    const engine::Rect r = text.rect;
    const int column = int(text.alignment) % 3;
    TextRequest request;
    request.text = text.text;
    request.align = column == 0   ? LineAlign::Left
                    : column == 1 ? LineAlign::Center
                                  : LineAlign::Right;
    request.bold = text.bold;
    // Rendered at the canvas scale; the node's own scale (punches, pops) stretches the texture.
    request.pixelSize = std::clamp(int(std::lround(text.fontSize * scale)), 1, kMaxTextPixelSize);
    const float minSize =
        text.minFontSize > 0 ? text.minFontSize : text.fontSize * kDefaultMinSizeShare;
    request.minPixelSize = std::clamp(int(std::lround(minSize * scale)), 1, request.pixelSize);
    if (r.Width() > 0) {
        request.boxWidth = int(std::floor(r.Width() * scale));
        request.boxHeight = int(std::floor(r.Height() * scale));
    }
    // An outline in the text's own tone adds nothing (dark ink that turns gold for the player).
    if (text.outlineWidth > 0 && text.outlineColor.a > 0 &&
        engine::ContrastRatio(text.color, text.outlineColor) >= kOutlineMinContrast)
        request.outline = std::max(1, int(std::lround(text.outlineWidth * scale)));
    // The outline stays inside the box too.
    if (request.boxWidth > 0) {
        request.boxWidth = std::max(1, request.boxWidth - 2 * request.outline);
        request.boxHeight = std::max(1, request.boxHeight - 2 * request.outline);
    }
    return request;
}

TextColors ColorsFor(const DrawItem& text) {
    TextColors colors{text.color, text.outlineColor};
    colors.outline.a *= text.color.a;
    return colors;
}

TextBlock PlaceText(const DrawItem& text, float scale, int width, int height, int outlineWidth) {
    const engine::Rect r = text.rect;
    const int column = int(text.alignment) % 3, row = int(text.alignment) / 3;
    // The lines and their outline sit in the box as one block.
    const float o = outlineWidth / scale;
    const float w = width / scale, h = height / scale;
    const float x0 = column == 0   ? r.xMin + o
                     : column == 1 ? (r.xMin + r.xMax - w) / 2
                                   : r.xMax - w - o;
    const float y1 = row == 0 ? r.yMax - o : row == 1 ? (r.yMin + r.yMax + h) / 2 : r.yMin + h + o;
    TextBlock placed;
    placed.fill = {x0, y1 - h, x0 + w, y1};
    if (outlineWidth > 0) placed.outline = {x0 - o, y1 - h - o, x0 + w + o, y1 + o};
    return placed;
}

}  // namespace frontend
