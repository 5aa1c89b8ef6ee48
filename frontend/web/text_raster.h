#pragma once
// Runs of text measured and drawn by the browser's canvas text, which shapes them with its own
// HarfBuzz (Arabic joined, marks placed) in the run's direction. Every decision above one run
// (fit, wrap, outline, fallback face, bidi order) is the shared layout's (text_layout.h), as on
// the desktop; the faces are the same files, served beside the page and kept by its service worker.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/common/text_layout.h"

namespace frontend::web {

class CanvasGlyphs final : public GlyphBackend {
public:
    /// Asks the page to load the faces (the main one before the game starts).
    CanvasGlyphs();

    int FaceCount() const override;
    bool HasGlyph(int face, char32_t codePoint) override;
    FaceMetrics Metrics(int face, int pixelSize, bool bold) override;
    int Width(const TextRun& run, int pixelSize, bool bold) override;
    void Paint(const TextRun& run, int pixelSize, bool bold, int outline, int x, int baseline,
               Coverage& into) override;

    /// Forgets measures taken before a face finished loading.
    void FacesChanged() { _metrics.clear(); }

private:
    std::map<std::tuple<int, int, bool>, FaceMetrics> _metrics;
    std::vector<std::uint8_t> _scratch;  // a run's drawing as the page hands it over
};

/// Tells the page which faces there are and loads the main one; call once, before the game starts.
void LoadPageFaces();
/// Loads the fallback faces; call once, after the first frame (texts drawn before one arrives are
/// drawn again when it has).
void LoadFallbackFaces();
/// Faces the page has loaded so far, of FaceCount().
int LoadedPageFaces();

}  // namespace frontend::web
