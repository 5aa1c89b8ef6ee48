/*
 * Turns a text request into coverage bitmaps. FitText chooses the size and the lines, asking back
 * for widths that come from itemized runs, and Draw then paints those same runs into one block.
 * One cache of runs serves fitting, measuring and painting within a call, so the widths used for
 * alignment agree with the pen's advances. An outline is a second drawing pass into a larger
 * bitmap, into which the fill is merged afterwards.
 */
#include "frontend/common/text_layout.h"

#include <algorithm>
#include <map>

#include "frontend/common/text_fit.h"

namespace frontend {

namespace {

// Itemizing does not depend on the size, and the fit rule measures the same lines at several.
class Lines {
public:
    explicit Lines(GlyphBackend& glyphs) : _glyphs(glyphs) {}
    // The key is the line's text alone, so an entry holds only while the backend's faces and their
    // glyphs stay the same. The returned reference survives later insertions, since map elements
    // do not move.
    const std::vector<TextRun>& Runs(const std::string& line) {
        auto it = _runs.find(line);
        if (it == _runs.end())
            it = _runs
                     .emplace(line, ItemizeLine(line, _glyphs.FaceCount(),
                                                [this](int face, char32_t c) {
                                                    return _glyphs.HasGlyph(face, c);
                                                }))
                     .first;
        return it->second;
    }
    int Width(const std::string& line, int size, bool bold) {
        int width = 0;
        for (const TextRun& run : Runs(line)) width += _glyphs.Width(run, size, bold);
        return width;
    }

private:
    GlyphBackend& _glyphs;
    std::map<std::string, std::vector<TextRun>> _runs;
};

// The lines drawn into a bitmap grown by `outline` on each side; with an outline, its stroke.
Coverage Draw(Lines& lines, GlyphBackend& glyphs, const std::vector<std::string>& text,
              const std::vector<int>& widths, int width, int size, bool bold, LineAlign align,
              int outline) {
    // The main face sets the ascent and line pitch for fallback runs too, so baselines stay evenly
    // spaced.
    const FaceMetrics main = glyphs.Metrics(0, size, bold);
    // Two lines with a skip of 20 and an outline of 2 give a height of 2 * 20 + 2 * 2 = 44.
    Coverage out(width + 2 * outline, std::max(1, main.lineSkip * int(text.size()) + 2 * outline));
    for (std::size_t i = 0; i < text.size(); ++i) {
        int x = align == LineAlign::Left     ? 0
                : align == LineAlign::Center ? (width - widths[i]) / 2
                                             : width - widths[i];
        x += outline;
        const int baseline = outline + int(i) * main.lineSkip + main.ascent;
        for (const TextRun& run : lines.Runs(text[i])) {
            glyphs.Paint(run, size, bold, outline, x, baseline, out);
            x += glyphs.Width(run, size, bold);
        }
    }
    return out;
}

}  // namespace

int LineWidth(const std::string& line, int pixelSize, bool bold, GlyphBackend& glyphs) {
    Lines lines(glyphs);
    return lines.Width(line, pixelSize, bold);
}

LaidOutText LayOutText(const TextRequest& request, GlyphBackend& glyphs) {
    LaidOutText out;
    if (request.text.empty() || request.pixelSize <= 0) return out;
    const int pixelSize = std::min(request.pixelSize, kMaxTextPixelSize);
    // The early return on sizes of zero or less keeps pixelSize at 1 or more here, as std::clamp
    // needs its lower bound not above the upper.
    const int minPixelSize = std::clamp(request.minPixelSize, 1, pixelSize);
    if (glyphs.Metrics(0, pixelSize, request.bold).lineSkip <= 0) return out;
    const bool bold = request.bold;
    Lines lines(glyphs);
    // The line height is kept at 1 or more because FitText divides the box height by it.
    const FittedText fitted = FitText(
        request.text, pixelSize, minPixelSize, request.boxWidth, request.boxHeight,
        [&](const std::string& line, int size) { return lines.Width(line, size, bold); },
        [&](int size) { return std::max(1, glyphs.Metrics(0, size, bold).lineSkip); });
    std::vector<int> widths;
    // Starting from 1 keeps the bitmap at least one column wide when every line measures zero.
    int width = 1;
    for (const std::string& line : fitted.lines)
        width = std::max(width, widths.emplace_back(lines.Width(line, fitted.pixelSize, bold)));
    out.pixelSize = fitted.pixelSize;
    out.lines = int(fitted.lines.size());
    out.cut = fitted.cut;
    out.fill =
        Draw(lines, glyphs, fitted.lines, widths, width, fitted.pixelSize, bold, request.align, 0);
    if (request.outline > 0) {
        // The outline bitmap has o more pixels on each side, so fill pixel (0, 0) belongs at (o,
        // o) and every shifted pixel lands inside.
        const int o = request.outline;
        out.outline = Draw(lines, glyphs, fitted.lines, widths, width, fitted.pixelSize, bold,
                           request.align, o);
        // The stroke leaves wide stems hollow: the glyphs themselves fill them.
        for (int y = 0; y < out.fill.height; ++y)
            for (int x = 0; x < out.fill.width; ++x)
                out.outline.Add(x + o, y + o, out.fill.values[std::size_t(y) * out.fill.width + x]);
        out.outlineWidth = o;
    }
    return out;
}

}  // namespace frontend
