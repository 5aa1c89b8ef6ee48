#include "frontend/common/text_fit.h"

#include <algorithm>

#include "platform/utf8.h"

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

// Chinese and Japanese put no spaces between words: a line may break after any of their
// characters.
bool BreaksAnywhere(const std::string& text, std::size_t at) {
    const char32_t c = platform::DecodeUtf8OrReplacement(text, at).codePoint;
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

// What carries a line on with the next one: a space, unless the break fell between characters
// that break anywhere.
std::string Joined(const std::string& line, const std::string& next) {
    std::size_t last = line.size();
    while (last > 0 && (static_cast<unsigned char>(line[--last]) & 0xC0) == 0x80) {
    }
    const bool unspaced =
        (!line.empty() && BreaksAnywhere(line, last)) || (!next.empty() && BreaksAnywhere(next, 0));
    return (unspaced ? "" : " ") + next;
}

// The pieces a line breaks between: words, and each character that breaks anywhere; `spaced`
// when a space stood before it.
struct Piece {
    std::string text;
    bool spaced = false;
};

std::vector<Piece> Pieces(const std::string& paragraph) {
    std::vector<Piece> pieces;
    for (const std::string& word : Split(paragraph, ' ')) {
        bool spaced = !pieces.empty();
        std::size_t start = 0;
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t length = platform::DecodeUtf8OrReplacement(word, i).length;
            if (BreaksAnywhere(word, i) ||
                (i + length < word.size() && BreaksAnywhere(word, i + length))) {
                pieces.push_back({word.substr(start, i + length - start), spaced});
                spaced = false;
                start = i + length;
            }
            i += length;
        }
        if (start < word.size() || word.empty()) pieces.push_back({word.substr(start), spaced});
    }
    return pieces;
}

// Greedy wrapping between words; a word wider than the box stays whole on its own line.
std::vector<std::string> Wrap(const std::string& text, int size, int width,
                              const MeasureLine& measure) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        for (const Piece& piece : Pieces(paragraph)) {
            std::string longer =
                line.empty() ? piece.text : line + (piece.spaced ? " " : "") + piece.text;
            if (!line.empty() && measure(longer, size) > width) {
                lines.push_back(line);
                line = piece.text;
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
            fitted.lines[room - 1] += Joined(fitted.lines[room - 1], fitted.lines[i]);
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
