#pragma once
// Texts rasterised with stb_truetype into coverage bitmaps: lines broken at line breaks and, with
// a wrap width, between words (a word wider than the box overflows it whole), each line aligned.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frontend::web {

enum class LineAlign { Left, Center, Right };

/// One rendered text: 8-bit coverage, rows top to bottom.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// Reads both faces; false (and the reason) when one cannot be read or is no font.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
              std::string* error);
    /// The text at a pixel size (the em), wrapped at `wrapWidth` pixels (0: only at line
    /// breaks); empty when there is nothing to draw.
    TextBitmap Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                      LineAlign align) const;

private:
    struct Face;
    std::unique_ptr<Face> _regular, _bold;
};

}  // namespace frontend::web
