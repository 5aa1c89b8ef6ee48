#pragma once
// Draws the engine's node tree with an SDL renderer: images as textured quads from the sprite atlas
// (tint, opacity, nine-slice borders, horizontal, vertical and radial fill, rotation and scale
// about the pivot), texts through SDL2_ttf. The 1080 x 1920 canvas is scaled to fit the output and
// centred; what lies beyond it on a taller or wider output is drawn too (the scenes fill it), over
// a dark clear colour. A frame whose drawing would match the
// last one drawn can be skipped: an idle game costs no drawing at all.

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/atlas.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/text.h"
#include "frontend/common/draw_list.h"
#include "frontend/common/sprite_geometry.h"
#include "frontend/common/text_placement.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/scaled_sprite_cache.h"
#include "frontend/sdl/sub_buffer_present.h"
#include "frontend/sdl/text_cache.h"

namespace engine {
class Engine;
}  // namespace engine

namespace frontend {

/// Counts of one frame's drawing (statistics and tests).
struct DrawStats {
    int images = 0;
    int texts = 0;
};

class Renderer {
public:
    /// Uploads the atlas to a texture of `sdl` (not owned; it must outlive this renderer).
    Renderer(SDL_Renderer* sdl, const engine::Atlas& atlas, FontFiles fonts);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Clears the output and draws every active node of the engine in drawing order.
    DrawStats Draw(const engine::Engine& engine);
    /// Draws only when the picture would differ from the last one drawn (anything drawn moved,
    /// changed or appeared, the output was resized, or a sprite can now be drawn sharper); true
    /// when it drew.
    bool DrawIfChanged(const engine::Engine& engine);
    /// While nothing moves: lets go of what the frames kept that can be made again exactly as it
    /// was (texts not on screen, exact stretches).
    void ReleaseIdleMemory();
    /// The next DrawIfChanged draws whatever changed (the window was exposed or reset).
    void Invalidate() { _list.Invalidate(); }
    /// Shows what was drawn in the window. GL rasterised in software keeps its back buffer
    /// (see SubBufferPresent): the next changed frame repaints there only what changed, and the
    /// present copies only that.
    void Present();
    /// Whether Present copies out of a kept back buffer instead of swapping: it never waits for
    /// the display's refresh then.
    bool PresentsInPlace() const { return _subBuffer != nullptr; }
    /// The output pixels the next Present puts on screen (statistics).
    SDL_Rect PresentArea() const { return _presentArea; }
    /// A changed frame draws only the end of the drawing order from its first change on, over a
    /// kept picture of what comes before, a target texture of that pixel format (the output's
    /// own in software, any 8-bit RGBA one on a GPU: the same pixels either way).
    void KeepUnchangedLayers(Uint32 layersFormat);
    /// The canvas area in output pixels.
    SDL_FRect CanvasArea() const { return _canvas; }
    /// Sets how the next frames draw text fills.
    void SetTextFillMode(TextFillMode mode) { _fillMode = mode; }
    /// Pixels of the sprites kept stretched (software; statistics and tests).
    std::size_t KeptStretchPixels() const { return _scaled ? _scaled->Pixels() : 0; }
    /// Every text of the last frame drawn, in drawing order.
    const std::vector<TextPlacement>& Texts() const { return _placements; }

private:
    using Vertex = TexturedPoint;  // local space, atlas pixels
    void Layout();
    DrawStats Render();
    bool RenderOverLayers(std::size_t firstChange);
    // The kept picture redrawn only where its items changed (a GPU output: clipping changes no
    // pixel there); returns the output pixels it repainted.
    SDL_Rect RepaintLayers(std::size_t firstChange, DrawStats& stats);
    // Over a kept back buffer holding the last frame: where the items above the kept picture
    // (`wasAbove`: those of the last frame) and the kept picture (`layersDamage`) changed.
    SDL_Rect ChangesAbove(std::size_t wasAbove, SDL_Rect layersDamage) const;
    // Widens the output pixels the current item covers.
    void AddBounds(const SDL_Rect& r);
    void ClearOutput();
    void DrawItems(std::size_t from, std::size_t to, DrawStats& stats);
    void FinishFrame();
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
    void DrawImage(const DrawItem& image);
    void DrawText(const DrawItem& text);
    // Draws a convex polygon in local space as a triangle fan; an upright `quad` (corners top-left,
    // top-right, bottom-right, bottom-left) takes the plain copy path.
    void Submit(const engine::Affine& world, SDL_Texture* texture, int texW, int texH,
                engine::Color color, const std::vector<Vertex>& polygon, bool quad, bool opaque);
    // Whether every pixel of the sprite is fully opaque.
    bool Opaque(const engine::SpriteRect& sprite) const;
    SDL_FPoint ToPixel(const engine::Affine& world, float x, float y) const;

    SDL_Renderer* _sdl;
    const engine::Atlas* _atlas;
    SDL_Texture* _atlasTexture = nullptr;
    int _atlasWidth = 0, _atlasHeight = 0;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<ScaledSpriteCache> _scaled;  // software rendering only
    float _scale = 1;
    int _outputWidth = 0, _outputHeight = 0;
    SDL_FRect _canvas{};
    bool _sharperNextFrame = false;  // a sprite drawn stretched gets its own texture next frame
    std::unordered_map<const engine::SpriteRect*, bool> _opaque;
    DrawList _list;  // this frame's drawing, and whether it matches the last one drawn
    std::vector<TextPlacement> _placements;
    static constexpr std::size_t kNoLayers = std::size_t(-1);
    Uint32 _layersFormat = SDL_PIXELFORMAT_UNKNOWN;  // unknown: every changed frame draws it all
    SDL_Texture* _layers = nullptr;                  // the picture of the first _layerItems items
    std::size_t _layerItems = kNoLayers;
    bool _touchOnly = false;  // items count as drawn for the caches, nothing reaches the output
    bool _repaintChanges = false;  // see RepaintLayers
    bool _recordTexts = true;      // texts go to _placements as they are drawn
    SDL_Rect _itemBounds{};
    std::vector<SDL_Rect> _bounds;                 // output pixels each item of this frame covers
    std::vector<SDL_Rect> _drawnBounds;            // the same for the last frame drawn
    std::unique_ptr<SubBufferPresent> _subBuffer;  // GL in software, see Present
    bool _backHoldsDrawn = false;  // the back buffer holds the last frame drawn, presented in place
    SDL_Rect _presentArea{};       // what the last frame drawn changed in the back buffer
    int _presentedWidth = 0, _presentedHeight = 0;  // the output size at the last present
    TextFillMode _fillMode = TextFillMode::AsIs;
    std::vector<Vertex> _scratch;
    std::vector<Polygon> _polygons;  // kept between images, for their memory
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace frontend
