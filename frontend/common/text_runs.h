#pragma once
// A line cut into what a shaper takes in one go: stretches of one face, one direction and one
// script, in visual order. The face of each character is the first in the fallback order that
// has it; spaces, digits and marks stay with the face and script around them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace frontend {

/// A stretch of a line drawn with one face in one direction, its text in logical order.
struct TextRun {
    std::string utf8;
    int face = 0;  // in the fallback order: 0 is the main face
    bool rightToLeft = false;
    std::string script = "Zyyy";  // ISO 15924 code, for the shaper
    bool operator==(const TextRun& o) const = default;
};

/// Whether a face (in the fallback order) has a glyph for a code point.
using HasGlyph = std::function<bool(int face, char32_t codePoint)>;

/// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
/// The line's runs, left to right on the screen, for `faces` faces.
std::vector<TextRun> ItemizeLine(const std::string& line, int faces, const HasGlyph& hasGlyph);

}  // namespace frontend
