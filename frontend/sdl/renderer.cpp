#include "frontend/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "frontend/sdl/texture_upload.h"
#include "platform/platform.h"

namespace frontend {

namespace {

using engine::Affine;
using tenfold::content::SpriteRect;

constexpr SDL_Color kLetterbox{13, 16, 48, 255};

std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, const tenfold::content::Atlas& atlas, FontFiles fonts)
    : _sdl(sdl), _atlas(&atlas), _texts(std::make_unique<TextCache>(sdl, std::move(fonts))) {
    const auto& page = atlas.Page();
    _atlasTexture = CreateRgbaTexture(sdl, page.width, page.height, page.rgba.data());
    if (!_atlasTexture) {
        platform::GetLog().Error(std::string("Renderer: cannot create the atlas texture: ") +
                                 SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        _scaled = std::make_unique<ScaledSpriteCache>(sdl, atlas.Page());
}

Renderer::~Renderer() {
    _texts.reset();
    _scaled.reset();
    if (_atlasTexture) SDL_DestroyTexture(_atlasTexture);
}

DrawStats Renderer::Draw(const engine::Engine& eng) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
    _canvas = {(w - engine::kCanvasWidth * _scale) / 2, (h - engine::kCanvasHeight * _scale) / 2,
               engine::kCanvasWidth * _scale, engine::kCanvasHeight * _scale};
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(_sdl);
    // Nothing spills into the bars beside the canvas.
    SDL_Rect clip{int(std::floor(_canvas.x)), int(std::floor(_canvas.y)), int(std::ceil(_canvas.w)),
                  int(std::ceil(_canvas.h))};
    SDL_RenderSetClipRect(_sdl, &clip);
    DrawStats stats;
    eng.ForEachRoot([&](const engine::Node& root) { DrawNode(root, stats); });
    SDL_RenderSetClipRect(_sdl, nullptr);
    _texts->EndFrame();
    if (_scaled) _scaled->EndFrame();
    return stats;
}

void Renderer::DrawNode(const engine::Node& node, DrawStats& stats) {
    if (!node.ActiveInHierarchy()) return;
    if (const engine::Graphic* g = node.GetGraphic(); g && g->Enabled() && g->color.a > 0) {
        if (auto* image = dynamic_cast<const engine::Image*>(g)) {
            DrawImage(node, *image);
            ++stats.images;
        } else if (auto* text = dynamic_cast<const engine::Text*>(g)) {
            DrawText(node, *text);
            ++stats.texts;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawNode(node.Child(i), stats);
}

SDL_FPoint Renderer::ToPixel(const Affine& world, float x, float y) const {
    engine::Vec2 c = world.Apply({x, y});
    return {_canvas.x + (c.x + engine::kCanvasWidth / 2) * _scale,
            _canvas.y + (engine::kCanvasHeight / 2 - c.y) * _scale};
}

void Renderer::DrawImage(const engine::Node& node, const engine::Image& image) {
    if (!_atlasTexture) return;
    const SpriteRect* sprite = ImageSprite(*_atlas, image, _missing);
    if (!sprite) return;
    _polygons.clear();
    const bool quads =
        ImagePolygons(*sprite, node.LocalRect(), image, image.sprite.empty(), _polygons);
    const Affine world = node.WorldMatrix();
    const int texW = _atlas->Page().width, texH = _atlas->Page().height;
    for (const Polygon& polygon : _polygons)
        Submit(world, _atlasTexture, texW, texH, image.color, polygon, quads);
}

void Renderer::DrawText(const engine::Node& node, const engine::Text& text) {
    if (text.text.empty()) return;
    engine::Rect r = node.LocalRect();
    int column = int(text.alignment) % 3, row = int(text.alignment) / 3;
    LineAlign align = column == 0   ? LineAlign::Left
                      : column == 1 ? LineAlign::Center
                                    : LineAlign::Right;
    // Rendered at the canvas scale; the node's own scale (punches, pops) stretches the texture.
    int pixelSize = std::max(1, int(std::lround(text.fontSize * _scale)));
    int wrap = r.Width() > 0 ? int(std::ceil(r.Width() * _scale)) : 0;
    const TextTexture* t = _texts->Get(text.text, pixelSize, text.bold, wrap, align);
    if (!t) return;
    float w = t->width / _scale, h = t->height / _scale;
    float x0 = column == 0 ? r.xMin : column == 1 ? (r.xMin + r.xMax - w) / 2 : r.xMax - w;
    float y1 = row == 0 ? r.yMax : row == 1 ? (r.yMin + r.yMax + h) / 2 : r.yMin + h;
    _scratch = {{x0, y1, 0, 0},
                {x0 + w, y1, float(t->width), 0},
                {x0 + w, y1 - h, float(t->width), float(t->height)},
                {x0, y1 - h, 0, float(t->height)}};
    Submit(node.WorldMatrix(), t->texture, t->width, t->height, text.color, _scratch,
           /*quad=*/true);
}

void Renderer::Submit(const Affine& world, SDL_Texture* texture, int texW, int texH,
                      engine::Color color, const std::vector<Vertex>& polygon, bool quad) {
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    bool axisAligned =
        std::abs(world.b) < 1e-5f && std::abs(world.c) < 1e-5f && world.a > 0 && world.d > 0;
    if (axisAligned && quad) {
        // Quads the size of their rectangle, upright: a plain copy (fast in software too).
        const Vertex& tl = polygon[0];
        const Vertex& br = polygon[2];
        SDL_FPoint p0 = ToPixel(world, tl.x, tl.y), p1 = ToPixel(world, br.x, br.y);
        // Edges snap to whole pixels, so the pieces of a nine-slice meet without seams.
        int x0 = int(std::lround(p0.x)), y0 = int(std::lround(p0.y));
        SDL_Rect dst{x0, y0, int(std::lround(p1.x)) - x0, int(std::lround(p1.y)) - y0};
        SDL_Rect src{int(std::lround(tl.u)), int(std::lround(tl.v)), int(std::lround(br.u - tl.u)),
                     int(std::lround(br.v - tl.v))};
        if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
        if (_scaled && texture == _atlasTexture && (dst.w != src.w || dst.h != src.h)) {
            ScaledSpriteCache::Hit hit = _scaled->Get(src, dst.w, dst.h);
            if (hit.texture) {
                // An opaque sprite drawn opaque needs no blending at all.
                bool copy = hit.opaque && c.a == 255;
                SDL_SetTextureBlendMode(hit.texture,
                                        copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(hit.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(hit.texture, c.a);
                SDL_RenderCopy(_sdl, hit.texture, nullptr, &dst);
                return;
            }
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopy(_sdl, texture, &src, &dst);
        return;
    }
    _vertices.clear();
    _indices.clear();
    for (const Vertex& v : polygon)
        _vertices.push_back({ToPixel(world, v.x, v.y), c, {v.u / texW, v.v / texH}});
    for (int i = 1; i + 1 < int(polygon.size()); ++i)
        _indices.insert(_indices.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(_sdl, texture, _vertices.data(), int(_vertices.size()), _indices.data(),
                       int(_indices.size()));
}

}  // namespace frontend
