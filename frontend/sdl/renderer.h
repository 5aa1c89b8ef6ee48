#pragma once
// Draws the engine's node tree with an SDL renderer: images as textured quads from the sprite atlas
// (tint, opacity, nine-slice borders, horizontal, vertical and radial fill, rotation and scale
// about the pivot), texts through SDL2_ttf. The 1080 x 1920 canvas is scaled to fit the output and
// centred; the bars beside it are cleared to a dark colour.

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/art/atlas.h"
#include "engine/math.h"
#include "frontend/common/sprite_geometry.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/scaled_sprite_cache.h"
#include "frontend/sdl/text_cache.h"

namespace engine {
class Engine;
class Node;
class Image;
class Text;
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
    Renderer(SDL_Renderer* sdl, const tenfold::content::Atlas& atlas, FontFiles fonts);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Clears the output and draws every active node of the engine in drawing order.
    DrawStats Draw(const engine::Engine& engine);
    /// The canvas area in output pixels.
    SDL_FRect CanvasArea() const { return _canvas; }

private:
    using Vertex = TexturedPoint;  // local space, atlas pixels
    void DrawNode(const engine::Node& node, DrawStats& stats);
    void DrawImage(const engine::Node& node, const engine::Image& image);
    void DrawText(const engine::Node& node, const engine::Text& text);
    // Draws a convex polygon in local space as a triangle fan; an upright `quad` (corners top-left,
    // top-right, bottom-right, bottom-left) takes the plain copy path.
    void Submit(const engine::Affine& world, SDL_Texture* texture, int texW, int texH,
                engine::Color color, const std::vector<Vertex>& polygon, bool quad);
    SDL_FPoint ToPixel(const engine::Affine& world, float x, float y) const;

    SDL_Renderer* _sdl;
    const tenfold::content::Atlas* _atlas;
    SDL_Texture* _atlasTexture = nullptr;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<ScaledSpriteCache> _scaled;  // software rendering only
    float _scale = 1;
    SDL_FRect _canvas{};
    std::set<std::string> _missing;  // sprite names already reported
    std::vector<Vertex> _scratch;
    std::vector<Polygon> _polygons;  // kept between images, for their memory
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace frontend
