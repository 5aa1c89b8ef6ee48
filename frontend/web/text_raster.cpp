#include "frontend/web/text_raster.h"

#include <algorithm>
#include <cmath>

#include "frontend/web/font_coverage.inc"

// tenfold_library.js
extern "C" {
void tenfold_text_load_faces(const char* json);
void tenfold_text_load_fallback_faces();
int tenfold_text_faces_loaded();
double tenfold_text_width(int face, int bold, int pixelSize, int rtl, const char* utf8);
// Writes the face's ascent and descent in pixels.
void tenfold_text_metrics(int face, int bold, int pixelSize, double* out);
// Draws the run with the pen at (pad, baseline) and copies `height` rows of RGBA, the run's width
// and `pad` each side, to scratch: that width, or its negative (nothing drawn) when scratch is
// short.
int tenfold_text_paint(int face, int bold, int pixelSize, int rtl, int outline, const char* utf8,
                       int pad, int baseline, int height, std::uint8_t* scratch, int scratchBytes);
}

namespace frontend::web {

namespace {

constexpr int kFaces = int(std::size(generated::kFaces));

std::string Quoted(const char* s) {
    return s ? std::string("\"") + s + "\"" : "null";
}

}  // namespace

void LoadPageFaces() {
    std::string json = "[";
    for (int i = 0; i < kFaces; ++i)
        json += std::string(i ? "," : "") + "{\"regular\":" + Quoted(generated::kFaces[i].regular) +
                ",\"bold\":" + Quoted(generated::kFaces[i].bold) + "}";
    tenfold_text_load_faces((json + "]").c_str());
}

void LoadFallbackFaces() {
    tenfold_text_load_fallback_faces();
}

int LoadedPageFaces() {
    return tenfold_text_faces_loaded();
}

CanvasGlyphs::CanvasGlyphs() = default;

int CanvasGlyphs::FaceCount() const {
    return kFaces;
}

bool CanvasGlyphs::HasGlyph(int face, char32_t codePoint) {
    if (face < 0 || face >= kFaces) return false;
    const generated::FaceCoverage& f = generated::kFaces[face];
    // The ranges are sorted: the last one starting at or before the code point holds it or none.
    const char32_t* begin = f.ranges;
    std::size_t lo = 0, hi = f.count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (begin[2 * mid] <= codePoint)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo > 0 && codePoint <= begin[2 * (lo - 1) + 1];
}

FaceMetrics CanvasGlyphs::Metrics(int face, int pixelSize, bool bold) {
    auto key = std::make_tuple(face, pixelSize, bold);
    if (auto it = _metrics.find(key); it != _metrics.end()) return it->second;
    double m[2] = {0, 0};
    tenfold_text_metrics(face, bold, pixelSize, m);
    const FaceMetrics metrics{int(std::lround(m[0])), int(std::lround(m[0] + m[1]))};
    return _metrics[key] = metrics;
}

int CanvasGlyphs::Width(const TextRun& run, int pixelSize, bool bold) {
    if (run.utf8.empty()) return 0;
    return int(std::lround(
        tenfold_text_width(run.face, bold, pixelSize, run.rightToLeft, run.utf8.c_str())));
}

void CanvasGlyphs::Paint(const TextRun& run, int pixelSize, bool bold, int outline, int x,
                         int baseline, Coverage& into) {
    if (run.utf8.empty() || into.values.empty()) return;
    // Room for glyphs that reach past their advance.
    const int pad = outline + (pixelSize + 1) / 2;
    auto paint = [&] {
        return tenfold_text_paint(run.face, bold, pixelSize, run.rightToLeft, outline,
                                  run.utf8.c_str(), pad, baseline, into.height, _scratch.data(),
                                  int(_scratch.size()));
    };
    int drawn = paint();
    if (drawn < 0) {
        _scratch.resize(std::size_t(-drawn) * std::size_t(into.height) * 4);
        drawn = paint();
    }
    if (drawn <= 0) return;
    // The drawing's coverage (its alpha) into the bitmap, the larger value kept: runs and their
    // strokes overlap.
    const int left = x - pad;
    const int first = std::max(0, -left), last = std::min(drawn, into.width - left);
    for (int row = 0; row < into.height; ++row) {
        const std::uint8_t* from = _scratch.data() + std::size_t(row) * std::size_t(drawn) * 4 + 3;
        std::uint8_t* to = into.values.data() + std::size_t(row) * std::size_t(into.width);
        for (int col = first; col < last; ++col)
            to[left + col] = std::max(to[left + col], from[4 * col]);
    }
}

}  // namespace frontend::web
