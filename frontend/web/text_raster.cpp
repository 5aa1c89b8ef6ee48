#include "frontend/web/text_raster.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/utf8.h"

namespace frontend::web {

struct TextRasterizer::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

constexpr int kMaxPixelSize = 512;

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const platform::Utf8Char c = platform::DecodeUtf8OrReplacement(text, i);
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

struct Metrics {
    const stbtt_fontinfo* info;
    float scale;
    float Advance(char32_t cp, char32_t next) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, int(cp), &advance, &bearing);
        float w = advance * scale;
        if (next) w += stbtt_GetCodepointKernAdvance(info, int(cp), int(next)) * scale;
        return w;
    }
    float Width(const std::u32string& line) const {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            w += Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        return w;
    }
};

// Breaks text into lines: at '\n' always, between words when a line would pass `wrap` pixels.
std::vector<std::u32string> Lines(const std::vector<char32_t>& text, const Metrics& m, float wrap) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flush = [&] {
        if (wrap <= 0) {
            lines.push_back(paragraph);
            paragraph.clear();
            return;
        }
        std::u32string line;
        std::size_t start = 0;
        while (start <= paragraph.size()) {
            std::size_t end = paragraph.find(U' ', start);
            if (end == std::u32string::npos) end = paragraph.size();
            std::u32string word = paragraph.substr(start, end - start);
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (!line.empty() && m.Width(candidate) > wrap) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            start = end + 1;
        }
        lines.push_back(line);
        paragraph.clear();
    };
    for (char32_t cp : text) {
        if (cp == U'\n')
            flush();
        else if (cp != U'\r')
            paragraph.push_back(cp);
    }
    flush();
    return lines;
}

}  // namespace

TextRasterizer::TextRasterizer() = default;
TextRasterizer::~TextRasterizer() = default;

bool TextRasterizer::Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                          std::string* error) {
    auto read = [&](const std::filesystem::path& path) -> std::unique_ptr<Face> {
        std::ifstream in(path, std::ios::binary);
        auto face = std::make_unique<Face>();
        // Read whole: byte by byte took a tenth of a second of a slow phone's start.
        in.seekg(0, std::ios::end);
        const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
        in.seekg(0);
        face->data.resize(std::size_t(std::max<std::streamoff>(size, 0)));
        if (!in.read(reinterpret_cast<char*>(face->data.data()),
                     std::streamsize(face->data.size())))
            face->data.clear();
        if (face->data.empty() ||
            !stbtt_InitFont(&face->info, face->data.data(),
                            stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            if (error) *error = "cannot read the font " + path.string();
            return nullptr;
        }
        return face;
    };
    _regular = read(regular);
    _bold = _regular ? read(bold) : nullptr;
    return _regular && _bold;
}

TextBitmap TextRasterizer::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                                  LineAlign align) const {
    const Face* face = bold ? _bold.get() : _regular.get();
    if (!face || utf8.empty() || pixelSize <= 0) return {};
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const Metrics m{&face->info, stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelSize))};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    const int lineSkip = int(std::ceil((ascent - descent + gap) * m.scale));
    const int lineHeight = int(std::ceil((ascent - descent) * m.scale));
    const float baseline = ascent * m.scale;

    const std::vector<std::u32string> lines = Lines(Decode(utf8), m, float(wrapWidth));
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, widths.emplace_back(m.Width(line)));
    TextBitmap bitmap;
    bitmap.width = std::max(1, int(std::ceil(widest)) + 2);
    bitmap.height = lineSkip * int(lines.size() - 1) + lineHeight;
    if (bitmap.height <= 0 || widest <= 0) return {};
    bitmap.coverage.assign(std::size_t(bitmap.width) * bitmap.height, 0);
    std::vector<unsigned char> glyph;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        float x = align == LineAlign::Left     ? 1
                  : align == LineAlign::Center ? (bitmap.width - widths[l]) / 2
                                               : bitmap.width - 1 - widths[l];
        const float y = l * lineSkip + baseline;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int cp = int(line[i]);
            const float shift = x - std::floor(x);
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBoxSubpixel(&face->info, cp, m.scale, m.scale, shift, 0, &x0,
                                                &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(std::size_t(gw) * gh, 0);
                stbtt_MakeCodepointBitmapSubpixel(&face->info, glyph.data(), gw, gh, gw, m.scale,
                                                  m.scale, shift, 0, cp);
                const int ox = int(std::floor(x)) + x0, oy = int(std::lround(y)) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    if (py < 0 || py >= bitmap.height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= bitmap.width) continue;
                        std::uint8_t& dst = bitmap.coverage[std::size_t(py) * bitmap.width + px];
                        dst = std::max<std::uint8_t>(dst, glyph[std::size_t(gy) * gw + gx]);
                    }
                }
            }
            x += m.Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    return bitmap;
}

}  // namespace frontend::web
