#pragma once
// The fit rule of texts: the largest size, from the text's own down to its minimum, at which the
// lines wrapped between words fit the box; at the minimum, the lines that fit, the last one cut
// with an ellipsis. Pure layout over a width measure, so it is tested without fonts.

#include <functional>
#include <string>
#include <vector>

namespace frontend {

/// Width in pixels of one line of text at a pixel size.
using MeasureLine = std::function<int(const std::string& line, int pixelSize)>;
/// Height in pixels of one line at a pixel size (the font's line skip).
using LineHeight = std::function<int(int pixelSize)>;

struct FittedText {
    int pixelSize = 0;
    std::vector<std::string> lines;
    bool cut = false;  // an ellipsis replaced the end
};

/// Lays `text` out in a box of `boxWidth` x `boxHeight` pixels. A box width of 0 means no box:
/// the text keeps its size and breaks only at line breaks.
FittedText FitText(const std::string& text, int pixelSize, int minPixelSize, int boxWidth,
                   int boxHeight, const MeasureLine& measure, const LineHeight& lineHeight);

}  // namespace frontend
