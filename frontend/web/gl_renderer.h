#pragma once
// Draws the engine's node tree with WebGL2: images as textured polygons from the sprite atlas,
// texts as coverage textures laid out by the shared text layout (outline first, then the fill),
// all in one batch per texture. The 1080 x 1920
// canvas is scaled to fit the drawing buffer and centred; what lies beyond it on a taller or wider
// page is drawn too (the scenes fill it), over a dark clear colour.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/atlas.h"
#include "engine/math.h"
#include "frontend/common/draw_list.h"
#include "frontend/common/sprite_geometry.h"
#include "frontend/common/text_layout.h"
#include "frontend/common/text_placement.h"
#include "frontend/common/text_request.h"

namespace engine {
class Engine;
}  // namespace engine

namespace frontend::web {

class GlRenderer {
public:
    /// Needs a current WebGL2 context and the page's atlas image, which it uploads.
    GlRenderer(const engine::Atlas& atlas, GlyphBackend& glyphs);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders or the atlas could not be set up (logged).
    bool Ok() const { return _program != 0; }
    /// Clears the buffer and draws every active node in drawing order, unless the picture would
    /// match the last one drawn at this size (the page then keeps showing it); true when it drew.
    bool DrawIfChanged(const engine::Engine& engine, int pixelWidth, int pixelHeight);
    /// Lets go of every text texture and draws the next frame anew (a face finished loading).
    void DropTexts();
    /// Sets how the next frames draw text fills.
    void SetTextFillMode(TextFillMode mode) {
        _fillMode = mode;
        _list.Invalidate();
    }
    /// Every text of the last frame drawn, in drawing order.
    const std::vector<TextPlacement>& Texts() const { return _placements; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct TextTexture {
        unsigned texture = 0;
        unsigned outline = 0;  // 0 without one
        int width = 0, height = 0;
        int outlineWidth = 0;  // pixels the outline reaches beyond the fill on each side
        int pixelSize = 0;     // the size the fit rule chose
        int lines = 0;
        bool cut = false;
        std::uint64_t lastUsed = 0;
    };
    void DrawImage(const DrawItem& image);
    void DrawText(const DrawItem& text);
    const TextTexture* TextureOf(const TextRequest& request);
    // Adds a polygon (local space, texture pixels of a texW x texH texture) to the batch.
    // An opaque polygon is drawn without blending: a software rasteriser fills it much faster.
    void Add(const engine::Affine& world, unsigned texture, bool coverage, int texW, int texH,
             engine::Color color, const Polygon& polygon, bool opaque = false);
    // Uploads the frame's triangles and draws its runs.
    void Flush();
    void EndFrame();

    const engine::Atlas* _atlas;
    GlyphBackend* _glyphs;
    unsigned _program = 0, _vao = 0, _vbo = 0, _atlasTexture = 0;
    int _uViewport = -1, _uCoverage = -1;
    float _scale = 1, _originX = 0, _originY = 0;
    // Triangles of the frame that share a texture and a blend state, in drawing order.
    struct Run {
        unsigned texture = 0;
        bool coverage = false;
        bool opaque = false;
        std::size_t first = 0, count = 0;
    };
    std::vector<Vertex> _batch;  // the whole frame's triangles
    std::vector<Run> _runs;
    std::vector<Polygon> _polygons;
    DrawList _list;
    std::string _textKey;
    std::unordered_map<std::string, TextTexture> _texts;
    std::uint64_t _frame = 0;
    TextFillMode _fillMode = TextFillMode::AsIs;
    std::vector<TextPlacement> _placements;
};

}  // namespace frontend::web
