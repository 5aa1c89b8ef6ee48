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
void tenfold_text_paint(int face, int bold, int pixelSize, int rtl, int outline, const char* utf8,
                        int x, int baseline, std::uint8_t* coverage, int width, int height);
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
    tenfold_text_paint(run.face, bold, pixelSize, run.rightToLeft, outline, run.utf8.c_str(), x,
                       baseline, into.values.data(), into.width, into.height);
}

}  // namespace frontend::web
