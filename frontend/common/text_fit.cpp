#include "frontend/common/text_fit.h"

#include <algorithm>

namespace frontend {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Greedy wrapping between words; a word wider than the box stays whole on its own line.
std::vector<std::string> Wrap(const std::string& text, int size, int width,
                              const MeasureLine& measure) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && measure(longer, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = std::move(longer);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool Fits(const std::vector<std::string>& lines, int size, int width, int height,
          const MeasureLine& measure, const LineHeight& lineHeight) {
    if (int(lines.size()) * lineHeight(size) > height) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return measure(l, size) <= width; });
}

// Drops whole UTF-8 characters from the end until the line and an ellipsis fit.
std::string CutToWidth(std::string line, int size, int width, const MeasureLine& measure) {
    while (!line.empty() && measure(line + kEllipsis, size) > width) {
        std::size_t end = line.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        line.erase(end);
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    return line + kEllipsis;
}

}  // namespace

FittedText FitText(const std::string& text, int pixelSize, int minPixelSize, int boxWidth,
                   int boxHeight, const MeasureLine& measure, const LineHeight& lineHeight) {
    FittedText fitted;
    if (boxWidth <= 0) {
        fitted.pixelSize = pixelSize;
        fitted.lines = Split(text, '\n');
        return fitted;
    }
    minPixelSize = std::clamp(minPixelSize, 1, pixelSize);
    // A box shorter than one line still holds one line.
    const int height = std::max(boxHeight, 1);
    for (int size = pixelSize;; size = std::max(minPixelSize, size - std::max(1, size / 20))) {
        fitted.pixelSize = size;
        fitted.lines = Wrap(text, size, boxWidth, measure);
        if (Fits(fitted.lines, size, boxWidth, height, measure, lineHeight)) return fitted;
        if (size == minPixelSize) break;
    }
    // At the smallest size: the lines that fit (at least one), the last one cut.
    const int size = fitted.pixelSize;
    const std::size_t room = std::max<std::size_t>(1, std::size_t(height / lineHeight(size)));
    if (fitted.lines.size() > room) {
        // The last line that shows carries on with the rest, so the cut falls as late as it can.
        for (std::size_t i = room; i < fitted.lines.size(); ++i)
            fitted.lines[room - 1] += " " + fitted.lines[i];
        fitted.lines.resize(room);
    }
    for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
        if (measure(fitted.lines[i], size) > boxWidth) {
            fitted.lines[i] = CutToWidth(fitted.lines[i], size, boxWidth, measure);
            fitted.cut = true;
        }
    }
    return fitted;
}

}  // namespace frontend
