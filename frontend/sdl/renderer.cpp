#include "frontend/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "frontend/common/text_request.h"
#include "frontend/sdl/texture_upload.h"
#include "platform/platform.h"

namespace frontend {

namespace {

using engine::Affine;
using engine::SpriteRect;

constexpr SDL_Color kLetterbox{13, 16, 48, 255};

std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, const engine::Atlas& atlas, FontFiles fonts)
    : _sdl(sdl),
      _atlas(&atlas),
      _texts(std::make_unique<TextCache>(sdl, std::move(fonts))),
      _list(atlas) {
    const auto& page = atlas.Page();
    _atlasWidth = page.width, _atlasHeight = page.height;
    // Which sprites are wholly opaque, worked out while the page's pixels are at hand: the atlas
    // may let them go once the texture holds them.
    for (const SpriteRect& sprite : atlas.Sprites()) {
        bool opaque = true;
        for (int y = sprite.y; y < sprite.y + sprite.height && opaque; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width && opaque; ++x)
                opaque = page.At(x, y)[3] == 255;
        _opaque[&sprite] = opaque;
    }
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // In software the texture is the only copy the sprite cache can read from: streaming, so it
    // can be locked (a plain pointer into its pixels there).
    _atlasTexture =
        CreateRgbaTexture(sdl, page.width, page.height, page.rgba.data(),
                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC);
    if (!_atlasTexture) {
        platform::GetLog().Error(std::string("Renderer: cannot create the atlas texture: ") +
                                 SDL_GetError());
        return;
    }
    if (software) _scaled = std::make_unique<ScaledSpriteCache>(sdl, _atlasTexture);
    // SDL's software stretch samples a clipped copy differently from a whole one.
    _repaintChanges = !software;
    if (!software) _subBuffer = SubBufferPresent::For(sdl);
}

Renderer::~Renderer() {
    if (_layers) SDL_DestroyTexture(_layers);
    _texts.reset();
    _scaled.reset();
    if (_atlasTexture) SDL_DestroyTexture(_atlasTexture);
}

void Renderer::Layout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _outputWidth = w, _outputHeight = h;
    // The smaller ratio wins, so the whole canvas fits: if the output is 3 canvases wide and 2
    // high, the scale is 2 and half a canvas width is left free on each side.
    _scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
    _canvas = {(w - engine::kCanvasWidth * _scale) / 2, (h - engine::kCanvasHeight * _scale) / 2,
               engine::kCanvasWidth * _scale, engine::kCanvasHeight * _scale};
}

DrawStats Renderer::Draw(const engine::Engine& eng) {
    _list.Collect(eng);
    return Render();
}

bool Renderer::DrawIfChanged(const engine::Engine& eng) {
    _list.Collect(eng);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    if (!_sharperNextFrame && _list.SameAsDrawn(w, h)) return false;
    if (_layersFormat != SDL_PIXELFORMAT_UNKNOWN && !_sharperNextFrame && _list.DrawnAt(w, h)) {
        // Only the end of the drawing order from the first change on is drawn, over a kept
        // picture of what comes before it.
        const std::size_t first = _list.FirstChange();
        Layout();
        if (RenderOverLayers(first)) return true;
        SDL_SetRenderTarget(_sdl, nullptr);
    }
    Render();
    return true;
}

void Renderer::Present() {
    if (!_subBuffer) {
        SDL_RenderPresent(_sdl);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    if (w != _presentedWidth || h != _presentedHeight) {
        // GL's buffers follow a new window size only at a swap; the copy would still read the
        // old ones. The back buffer is undefined after it, so the next frame is drawn whole.
        SDL_RenderPresent(_sdl);
        _presentedWidth = w, _presentedHeight = h;
        _presentArea = {};
        return;
    }
    if (!SDL_RectEmpty(&_presentArea)) _subBuffer->Present(_presentArea);
    _presentArea = {};
    _backHoldsDrawn = true;
}

void Renderer::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    if (!_touchOnly) SDL_RenderCopy(_sdl, texture, src, dst);
}

void Renderer::ClearOutput() {
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    // The scenes' screen anchors fill the window; a scene without them shows bars beside it.
    SDL_RenderClear(_sdl);
}

void Renderer::DrawItems(std::size_t from, std::size_t to, DrawStats& stats) {
    if (_bounds.size() < to) _bounds.resize(to);
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = _list[i];
        _itemBounds = {};
        if (item.isText) {
            DrawText(item);
            ++stats.texts;
        } else {
            DrawImage(item);
            ++stats.images;
        }
        _bounds[i] = _itemBounds;
    }
}

void Renderer::KeepUnchangedLayers(Uint32 layersFormat) {
    _layersFormat = layersFormat;
}

bool Renderer::RenderOverLayers(std::size_t firstChange) {
    if (_layers) {
        int w = 0, h = 0;
        SDL_QueryTexture(_layers, nullptr, nullptr, &w, &h);
        if (w != _outputWidth || h != _outputHeight) {
            SDL_DestroyTexture(_layers);
            _layers = nullptr;
        }
    }
    if (!_layers) {
        _layers = SDL_CreateTexture(_sdl, _layersFormat, SDL_TEXTUREACCESS_TARGET, _outputWidth,
                                    _outputHeight);
        _layerItems = kNoLayers;
        if (!_layers) return false;
        SDL_SetTextureBlendMode(_layers, SDL_BLENDMODE_NONE);
        // Copied pixel for pixel, never filtered.
        SDL_SetTextureScaleMode(_layers, SDL_ScaleModeNearest);
    }
    DrawStats stats;
    _sharperNextFrame = false;
    _placements.clear();
    _bounds.resize(_list.size());
    // The back buffer holds the last frame over this kept picture: only what changed is drawn.
    const bool inPlace = _subBuffer && _backHoldsDrawn && _layerItems != kNoLayers;
    const std::size_t wasAbove = _layerItems;
    _backHoldsDrawn = false;
    SDL_Rect layersDamage{};
    // Most frames of a drag add nothing to the kept picture: the output is not switched then.
    const bool drawsLayers = _layerItems == kNoLayers || firstChange != _layerItems;
    if (drawsLayers && SDL_SetRenderTarget(_sdl, _layers) != 0) return false;
    if (_layerItems != kNoLayers && firstChange < _layerItems && _repaintChanges) {
        layersDamage = RepaintLayers(firstChange, stats);
    } else {
        if (_layerItems == kNoLayers || firstChange < _layerItems) {
            ClearOutput();
            _layerItems = 0;
        }
        // What the kept picture holds is not drawn again, but its texts and sprites still
        // count as shown, so the caches keep them.
        _touchOnly = true;
        DrawItems(0, _layerItems, stats);
        _touchOnly = false;
        // Items unchanged since the last frame join the kept picture.
        DrawItems(_layerItems, firstChange, stats);
        _layerItems = firstChange;
    }
    if (drawsLayers) SDL_SetRenderTarget(_sdl, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
    if (!inPlace) {
        SDL_RenderCopy(_sdl, _layers, nullptr, nullptr);
        DrawItems(_layerItems, _list.size(), stats);
        _presentArea = {0, 0, _outputWidth, _outputHeight};
        FinishFrame();
        return true;
    }
    // Where the items above go is known once they are laid out, before anything is drawn.
    _touchOnly = true;
    DrawItems(_layerItems, _list.size(), stats);
    _touchOnly = false;
    const SDL_Rect damage = ChangesAbove(wasAbove, layersDamage);
    _presentArea = damage;
    if (!SDL_RectEmpty(&damage)) {
        SDL_RenderSetClipRect(_sdl, &damage);
        SDL_RenderCopy(_sdl, _layers, &damage, &damage);
        _recordTexts = false;
        DrawStats again;
        for (std::size_t i = _layerItems; i < _list.size(); ++i)
            if (SDL_HasIntersection(&_bounds[i], &damage)) DrawItems(i, i + 1, again);
        _recordTexts = true;
        SDL_RenderSetClipRect(_sdl, nullptr);
    }
    FinishFrame();
    return true;
}

namespace {

// Grows a damaged area to take in another rectangle (an empty one adds nothing).
void GrowToCover(SDL_Rect& damage, const SDL_Rect& r) {
    if (SDL_RectEmpty(&r)) return;
    if (SDL_RectEmpty(&damage))
        damage = r;
    else
        SDL_UnionRect(&damage, &r, &damage);
}

}  // namespace

SDL_Rect Renderer::ChangesAbove(std::size_t wasAbove, SDL_Rect layersDamage) const {
    const std::vector<DrawItem>& drawn = _list.Drawn();
    const std::size_t was = drawn.size(), above = _layerItems, count = _list.size();
    SDL_Rect damage = layersDamage;
    auto add = [&damage](const SDL_Rect& r) { GrowToCover(damage, r); };
    auto wasDrawnAbove = [&](std::size_t i) { return i >= wasAbove && i < was; };
    // An item drawn as it was, where it was, in the same place of the order, shows the same
    // pixels wherever nothing else under or over it changed.
    for (std::size_t i = above; i < count; ++i) {
        if (wasDrawnAbove(i) && drawn[i] == _list[i] &&
            SDL_RectEquals(&_drawnBounds[i], &_bounds[i]))
            continue;
        add(_bounds[i]);
        if (wasDrawnAbove(i)) add(_drawnBounds[i]);
    }
    for (std::size_t i = wasAbove; i < was; ++i)
        if (i < above || i >= count) add(_drawnBounds[i]);
    if (SDL_RectEmpty(&damage)) return damage;
    // Filtering and rounding reach a pixel or two past the geometry.
    constexpr int kMargin = 2;
    damage = {damage.x - kMargin, damage.y - kMargin, damage.w + 2 * kMargin,
              damage.h + 2 * kMargin};
    const SDL_Rect output{0, 0, _outputWidth, _outputHeight};
    if (!SDL_IntersectRect(&damage, &output, &damage)) return {};
    return damage;
}

SDL_Rect Renderer::RepaintLayers(std::size_t firstChange, DrawStats& stats) {
    const std::vector<DrawItem>& drawn = _list.Drawn();
    const std::size_t was = _layerItems, count = _list.size();
    // The kept picture goes on holding as many items, counted from the end of the list's
    // changes: the moving ones stay above it.
    const std::size_t keep = std::clamp<std::size_t>(
        was + count >= drawn.size() ? was + count - drawn.size() : 0, firstChange, count);
    // Items that only moved down or up the list draw the same pixels.
    std::size_t same = 0;
    while (was - same > firstChange && keep - same > firstChange &&
           drawn[was - 1 - same] == _list[keep - 1 - same])
        ++same;
    _touchOnly = true;
    DrawItems(0, keep, stats);
    _touchOnly = false;
    // Where the kept picture changes: whatever the items that left it and those that join it
    // covered (pair by pair when they match up).
    const std::size_t gone = was - same - firstChange, joined = keep - same - firstChange;
    SDL_Rect damage{};
    auto add = [&damage](const SDL_Rect& r) { GrowToCover(damage, r); };
    for (std::size_t k = 0; k < std::max(gone, joined); ++k) {
        const std::size_t i = firstChange + k;
        if (gone == joined && drawn[i] == _list[i]) continue;
        if (k < gone) add(_drawnBounds[i]);
        if (k < joined) add(_bounds[i]);
    }
    _layerItems = keep;
    if (SDL_RectEmpty(&damage)) return {};
    // Filtering and rounding reach a pixel or two past the geometry.
    constexpr int kMargin = 2;
    damage = {damage.x - kMargin, damage.y - kMargin, damage.w + 2 * kMargin,
              damage.h + 2 * kMargin};
    const SDL_Rect output{0, 0, _outputWidth, _outputHeight};
    if (!SDL_IntersectRect(&damage, &output, &damage)) return {};
    SDL_RenderSetClipRect(_sdl, &damage);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderFillRect(_sdl, &damage);
    // Only what reaches the damage is drawn again; the texts were counted already.
    _recordTexts = false;
    for (std::size_t i = 0; i < keep; ++i)
        if (SDL_HasIntersection(&_bounds[i], &damage)) DrawItems(i, i + 1, stats);
    _recordTexts = true;
    SDL_RenderSetClipRect(_sdl, nullptr);
    return damage;
}

void Renderer::FinishFrame() {
    _drawnBounds.assign(_bounds.begin(), _bounds.begin() + std::ptrdiff_t(_list.size()));
    _texts->EndFrame(_outputWidth, _outputHeight);
    if (_scaled) _scaled->EndFrame(_outputWidth, _outputHeight);
    _list.MarkDrawn(_outputWidth, _outputHeight);
}

DrawStats Renderer::Render() {
    Layout();
    ClearOutput();
    _backHoldsDrawn = false;
    _presentArea = {0, 0, _outputWidth, _outputHeight};
    DrawStats stats;
    _sharperNextFrame = false;
    _placements.clear();
    _bounds.resize(_list.size());
    DrawItems(0, _list.size(), stats);
    FinishFrame();
    _layerItems = kNoLayers;  // the kept picture no longer follows the frames
    return stats;
}

void Renderer::ReleaseIdleMemory() {
    if (_layers) SDL_DestroyTexture(_layers);
    _layers = nullptr;
    _texts->ReleaseUnused();
    if (_scaled) _scaled->ReleaseExact();
}

SDL_FPoint Renderer::ToPixel(const Affine& world, float x, float y) const {
    // Canvas coordinates have their origin in the middle and y pointing up, pixels start at the
    // top left with y pointing down. The point (0, 0) lands in the middle of `_canvas`.
    engine::Vec2 c = world.Apply({x, y});
    return {_canvas.x + (c.x + engine::kCanvasWidth / 2) * _scale,
            _canvas.y + (engine::kCanvasHeight / 2 - c.y) * _scale};
}

void Renderer::DrawImage(const DrawItem& image) {
    if (!_atlasTexture) return;
    _polygons.clear();
    const bool quads = ImagePolygons(*image.sprite, image.rect, image.fill, image.plain, _polygons);
    const int texW = _atlasWidth, texH = _atlasHeight;
    // A fan's edges are cut diagonally: only upright quads of an opaque sprite copy straight.
    const bool opaque = quads && Opaque(*image.sprite);
    for (const Polygon& polygon : _polygons)
        Submit(image.world, _atlasTexture, texW, texH, image.color, polygon, quads, opaque);
}

void Renderer::DrawText(const DrawItem& text) {
    const engine::Rect r = text.rect;
    const TextRequest request = RequestFor(text, _scale);
    const TextTexture* t = _texts->Get(request);
    if (!t) return;
    const TextBlock block =
        PlaceText(text, _scale, t->width, t->height, t->outline ? t->outlineWidth : 0);
    const float x0 = block.fill.xMin, y1 = block.fill.yMax, w = block.fill.Width(),
                h = block.fill.Height();
    if (t->outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(t->outline, nullptr, nullptr, &ow, &oh);
        const engine::Rect& b = block.outline;
        _scratch = {{b.xMin, b.yMax, 0, 0},
                    {b.xMax, b.yMax, float(ow), 0},
                    {b.xMax, b.yMin, float(ow), float(oh)},
                    {b.xMin, b.yMin, 0, float(oh)}};
        const engine::Color c = ColorsFor(text).outline;
        Submit(text.world, t->outline, ow, oh, c, _scratch, /*quad=*/true, /*opaque=*/false);
    }
    _scratch = {{x0, y1, 0, 0},
                {x0 + w, y1, float(t->width), 0},
                {x0 + w, y1 - h, float(t->width), float(t->height)},
                {x0, y1 - h, 0, float(t->height)}};
    engine::Color fill = ColorsFor(text).fill;
    if (_fillMode == TextFillMode::White) fill = {1, 1, 1, fill.a};
    if (_fillMode == TextFillMode::Black) fill = {0, 0, 0, fill.a};
    if (_fillMode != TextFillMode::Hidden)
        Submit(text.world, t->texture, t->width, t->height, fill, _scratch, /*quad=*/true,
               /*opaque=*/false);
    if (_recordTexts)
        _placements.push_back({text.node, text.text, BoundsUnder(text.world, r),
                               BoundsUnder(text.world, t->outline ? block.outline : block.fill),
                               t->pixelSize / _scale, t->lines, t->cut});
}

void Renderer::AddBounds(const SDL_Rect& r) {
    if (SDL_RectEmpty(&_itemBounds))
        _itemBounds = r;
    else
        SDL_UnionRect(&_itemBounds, &r, &_itemBounds);
}

bool Renderer::Opaque(const SpriteRect& sprite) const {
    auto it = _opaque.find(&sprite);
    return it != _opaque.end() && it->second;
}

void Renderer::Submit(const Affine& world, SDL_Texture* texture, int texW, int texH,
                      engine::Color color, const std::vector<Vertex>& polygon, bool quad,
                      bool opaque) {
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
        AddBounds(dst);
        const bool stretched = dst.w != src.w || dst.h != src.h;
        if (_scaled && stretched && opaque && dst.w >= src.w && dst.h >= src.h && c.r == 255 &&
            c.g == 255 && c.b == 255 && c.a == 255) {
            // An opaque sprite enlarged untinted: the picture SDL's bilinear stretch makes, kept
            // (SDL would make it anew in a temporary on every draw). Not while the kept layers
            // hold it: unasked, it goes after a while, and SDL draws the same without it.
            if (_touchOnly) return;
            if (ScaledSpriteCache::Hit hit = _scaled->GetExact(src, dst.w, dst.h); hit.texture) {
                Copy(hit.texture, nullptr, &dst);
                return;
            }
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            Copy(texture, &src, &dst);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            return;
        }
        if (_scaled && texture == _atlasTexture && stretched) {
            ScaledSpriteCache::Hit hit = _scaled->Get(src, dst.w, dst.h);
            _sharperNextFrame = _sharperNextFrame || hit.buildsNextFrame;
            if (hit.texture) {
                // An opaque sprite drawn opaque needs no blending at all.
                bool copy = hit.opaque && c.a == 255;
                SDL_SetTextureBlendMode(hit.texture,
                                        copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(hit.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(hit.texture, c.a);
                Copy(hit.texture, nullptr, &dst);
                return;
            }
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        Copy(texture, &src, &dst);
        return;
    }
    _vertices.clear();
    _indices.clear();
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (const Vertex& v : polygon) {
        const SDL_FPoint p = ToPixel(world, v.x, v.y);
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
        _vertices.push_back({p, c, {v.u / texW, v.v / texH}});
    }
    if (_vertices.empty()) return;
    const int x0 = int(std::floor(xMin)), y0 = int(std::floor(yMin));
    AddBounds({x0, y0, int(std::ceil(xMax)) - x0 + 1, int(std::ceil(yMax)) - y0 + 1});
    if (_touchOnly) return;
    for (int i = 1; i + 1 < int(polygon.size()); ++i)
        _indices.insert(_indices.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(_sdl, texture, _vertices.data(), int(_vertices.size()), _indices.data(),
                       int(_indices.size()));
}

}  // namespace frontend
