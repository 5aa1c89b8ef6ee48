#pragma once
// Texts laid out and drawn into coverage bitmaps the same way in both builds: the fit rule
// (text_fit.h) over widths of shaped runs (text_runs.h), lines aligned in one block, and the
// outline as a second bitmap grown by its width on each side with the glyphs filled in. Only
// measuring and drawing one run with one face is a backend's: SDL2_ttf (HarfBuzz) on the desktop,
// the browser's canvas text in the web build.

#include <cstdint>
#include <vector>

#include "frontend/common/text_request.h"
#include "frontend/common/text_runs.h"

namespace frontend {

/// 8-bit coverage, rows top to bottom.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
    Coverage() = default;
    Coverage(int w, int h) : width(w), height(h), values(std::size_t(w) * std::size_t(h), 0) {}
    /// Adds a value at a pixel (the larger one stays); outside the bitmap it is dropped.
    void Add(int x, int y, std::uint8_t v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t& at = values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        if (v > at) at = v;
    }
};

/// A face's vertical measures at a pixel size, in pixels.
struct FaceMetrics {
    int ascent = 0;    // baseline below the line's top
    int lineSkip = 0;  // from one line's top to the next
};

/// Measures and draws runs of one face; faces are numbered in the fallback order.
class GlyphBackend {
public:
    virtual ~GlyphBackend() = default;
    /// Faces available: the main one (0) and its fallbacks.
    virtual int FaceCount() const = 0;
    virtual bool HasGlyph(int face, char32_t codePoint) = 0;
    /// Metrics of a face, or of the main one when it cannot be opened (lineSkip 0).
    virtual FaceMetrics Metrics(int face, int pixelSize, bool bold) = 0;
    /// The run's advance in pixels, shaped.
    virtual int Width(const TextRun& run, int pixelSize, bool bold) = 0;
    /// Adds the run's coverage to `into`, its pen starting at x on the baseline; with `outline`
    /// the stroke that many pixels wide around the glyphs instead.
    virtual void Paint(const TextRun& run, int pixelSize, bool bold, int outline, int x,
                       int baseline, Coverage& into) = 0;
};

/// A text laid out and drawn white.
struct LaidOutText {
    int pixelSize = 0;  // the size the fit rule chose
    int lines = 0;
    bool cut = false;
    Coverage fill;
    Coverage outline;      // empty without one
    int outlineWidth = 0;  // pixels the outline reaches beyond the fill on each side
};

/// Lays out and draws a request; an empty fill when there is nothing to draw.
LaidOutText LayOutText(const TextRequest& request, GlyphBackend& glyphs);
/// The width of one line as `LayOutText` measures it (shaped runs of their faces).
int LineWidth(const std::string& line, int pixelSize, bool bold, GlyphBackend& glyphs);

}  // namespace frontend
