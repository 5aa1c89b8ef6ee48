/*
 * Turns an image's rectangle, sprite and fill settings into textured polygons. ImagePolygons fits
 * the rectangle to the sprite's aspect if asked, then takes one of two paths: a partial radial
 * fill becomes a single fan from RadialFan, and everything else becomes the quads of SpriteQuads,
 * cut by ClipX or ClipY for horizontal and vertical fills. Positions have y pointing up while
 * texture v grows downwards, so each step pairs the top edge with the smaller v.
 */
#include "frontend/common/sprite_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace frontend {
namespace {

using engine::FillMethod;
using engine::SpriteRect;

constexpr float kPi = 3.14159265f;

// A quad given by two corners in local space (x0 < x1, y0 < y1, y up) and the atlas pixels they
// show (v grows downwards; u0, v0 at the top-left corner).
struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Cuts a quad to x in [lo, hi] (or y), keeping the texture in place.
bool ClipX(Quad& q, float lo, float hi) {
    float a = std::max(q.x0, lo), b = std::min(q.x1, hi);
    // A quad with no width also leaves here, so the division by w below never sees zero; q is
    // unchanged when the result is false.
    if (b <= a) return false;
    float w = q.x1 - q.x0, du = q.u1 - q.u0;
    float u0 = q.u0 + du * (a - q.x0) / w, u1 = q.u0 + du * (b - q.x0) / w;
    q.x0 = a, q.x1 = b, q.u0 = u0, q.u1 = u1;
    return true;
}
bool ClipY(Quad& q, float lo, float hi) {
    float a = std::max(q.y0, lo), b = std::min(q.y1, hi);
    if (b <= a) return false;
    float h = q.y1 - q.y0, dv = q.v1 - q.v0;
    // Measured from the top edge, since v0 belongs to y1. A quad with y 0 to 10 and v 0 to 20, cut
    // to y 0 to 4, shows v 12 to 20.
    float v0 = q.v0 + dv * (q.y1 - b) / h, v1 = q.v0 + dv * (q.y1 - a) / h;
    q.y0 = a, q.y1 = b, q.v0 = v0, q.v1 = v1;
    return true;
}

// Nine quads when the sprite has borders (which keep one sprite pixel per canvas unit, shrinking
// only when the rectangle is smaller than both together), else one.
std::vector<Quad> SpriteQuads(const SpriteRect& s, engine::Rect r, bool inset) {
    // With inset only the middle half of the sprite is shown in each direction: 8 pixels starting
    // at 0 give 2 to 6.
    float ix = inset ? s.width / 4.0f : 0, iy = inset ? s.height / 4.0f : 0;
    float u0 = s.x + ix, u1 = s.x + s.width - ix, v0 = s.y + iy, v1 = s.y + s.height - iy;
    bool sliced = s.borderLeft + s.borderRight + s.borderTop + s.borderBottom > 0;
    if (!sliced) return {Quad{r.xMin, r.yMin, r.xMax, r.yMax, u0, v0, u1, v1}};
    // Borders of 10 and 10 in a rectangle 10 wide get a factor of 0.5, so each takes 5 and the
    // middle column vanishes. The max with 1 avoids dividing by zero when only the other axis has
    // borders.
    float kx = std::min(1.0f, r.Width() / float(std::max(1, s.borderLeft + s.borderRight)));
    float ky = std::min(1.0f, r.Height() / float(std::max(1, s.borderTop + s.borderBottom)));
    float xs[4] = {r.xMin, r.xMin + s.borderLeft * kx, r.xMax - s.borderRight * kx, r.xMax};
    float us[4] = {u0, u0 + s.borderLeft, u1 - s.borderRight, u1};
    // Runs from the top down, unlike xs, so that index j means the same row in ys and vs.
    float ys[4] = {r.yMax, r.yMax - s.borderTop * ky, r.yMin + s.borderBottom * ky, r.yMin};
    float vs[4] = {v0, v0 + s.borderTop, v1 - s.borderBottom, v1};
    std::vector<Quad> quads;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the column of a border that is zero or a middle
            // squeezed out by the borders.
            if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
            quads.push_back(
                {xs[i], ys[j + 1], xs[i + 1], ys[j], us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    return quads;
}

// Where a ray from the rectangle's centre at `angle` (radians, y up) leaves it.
engine::Vec2 RayToEdge(engine::Rect r, float angle) {
    float cx = (r.xMin + r.xMax) / 2, cy = (r.yMin + r.yMax) / 2;
    float hw = r.Width() / 2, hh = r.Height() / 2;
    float c = std::cos(angle), s = std::sin(angle);
    // The ray meets a vertical side after hw/|c| and a horizontal one after hh/|s|, and the nearer
    // of the two is the exit. A ray almost parallel to a pair of sides gets 1e30 for it, so the
    // other pair decides.
    float t = std::min(std::abs(c) > 1e-6f ? hw / std::abs(c) : 1e30f,
                       std::abs(s) > 1e-6f ? hh / std::abs(s) : 1e30f);
    return {cx + c * t, cy + s * t};
}

engine::Rect FitAspect(engine::Rect r, const SpriteRect& s) {
    if (s.width <= 0 || s.height <= 0) return r;
    float aspect = float(s.width) / float(s.height);
    float w = r.Width(), h = r.Height();
    // A rectangle wider than the sprite's shape loses width, otherwise height, and stays centred:
    // 200 by 100 with a square sprite becomes 100 by 100.
    if (w / std::max(h, 1e-6f) > aspect) {
        float nw = h * aspect, cx = (r.xMin + r.xMax) / 2;
        r.xMin = cx - nw / 2, r.xMax = cx + nw / 2;
    } else {
        float nh = w / aspect, cy = (r.yMin + r.yMax) / 2;
        r.yMin = cy - nh / 2, r.yMax = cy + nh / 2;
    }
    return r;
}

// A fan from the centre along the rectangle's edge, sweeping from the origin side.
Polygon RadialFan(const SpriteRect& sprite, engine::Rect r, const ImageFill& image, bool plain,
                  float amount) {
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom right top left
    const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    // Negative for clockwise because angles grow counterclockwise with y up. The amount must be
    // above zero, as the corner fractions are divided by sweep; ImagePolygons returns before this
    // for an empty fill.
    const float sweep = amount * 2 * kPi * (image.fillClockwise ? -1.0f : 1.0f);
    const Quad q = SpriteQuads(sprite, r, plain).front();
    auto at = [&](engine::Vec2 p) {
        return TexturedPoint{p.x, p.y, q.u0 + (q.u1 - q.u0) * (p.x - r.xMin) / r.Width(),
                             q.v0 + (q.v1 - q.v0) * (r.yMax - p.y) / r.Height()};
    };
    const float cx = (r.xMin + r.xMax) / 2, cy = (r.yMin + r.yMax) / 2;
    Polygon fan{at({cx, cy})};
    // The edge is straight between corners, so the fan needs the corner angles only.
    std::vector<float> fractions = {0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        float x = (i == 0 || i == 3) ? r.xMax : r.xMin, y = i < 2 ? r.yMax : r.yMin;
        float corner = std::atan2(y - cy, x - cx);
        // atan2 stays within half a turn of zero but the sweep can run past that, so each corner
        // is tried with whole turns added. For a square, a clockwise half fill from the bottom
        // meets the bottom left corner at fraction 0.25 and, one turn back, the top left at 0.75.
        for (int turn = -2; turn <= 2; ++turn) {
            float f = (corner + turn * 2 * kPi - start) / sweep;
            if (f > 0 && f < 1) fractions.push_back(f);
        }
    }
    // Corners are found in a fixed order, not the sweep's; unsorted, the fan's outline would cross
    // itself.
    std::sort(fractions.begin(), fractions.end());
    for (float f : fractions) fan.push_back(at(RayToEdge(r, start + sweep * f)));
    return fan;
}

}  // namespace

const SpriteRect* ImageSprite(const engine::Atlas& atlas, const engine::Image& image,
                              std::set<std::string>& missing) {
    const bool plain = image.sprite.empty();
    const SpriteRect* sprite =
        atlas.Find(plain ? std::string_view("white") : std::string_view(image.sprite));
    // insert succeeds only the first time a name is seen, which limits the log to one line per
    // name for as long as the caller keeps the same set.
    if (!sprite && missing.insert(image.sprite).second)
        platform::GetLog().Error("Renderer: no sprite named " + image.sprite);
    return sprite;
}

ImageFill FillOf(const engine::Image& image) {
    return {image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise,
            image.preserveAspect};
}

// Appends to out without clearing it. The result is false only when a radial fan was added; it is
// true for quads and also when nothing is visible and out stays as it was.
bool ImagePolygons(const SpriteRect& sprite, engine::Rect r, const ImageFill& image, bool plain,
                   std::vector<Polygon>& out) {
    // Done before anything else uses r, so the fill amount is measured on the fitted rectangle.
    if (image.preserveAspect) r = FitAspect(r, sprite);
    if (r.Width() <= 0 || r.Height() <= 0) return true;
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod != FillMethod::None && amount <= 0) return true;
    if (image.fillMethod == FillMethod::Radial360 && amount < 1) {
        out.push_back(RadialFan(sprite, r, image, plain, amount));
        return false;
    }
    const float w = r.Width() * amount, h = r.Height() * amount;
    // The quads are laid out for the full rectangle and cut afterwards, so a partial fill uncovers
    // the image instead of squeezing it. With x from 0 to 100, amount 0.25 and origin 1, the part
    // from 75 to 100 remains, and quads wholly outside it are dropped.
    for (Quad q : SpriteQuads(sprite, r, plain)) {
        bool keep = true;
        if (image.fillMethod == FillMethod::Horizontal)
            keep =
                image.fillOrigin == 1 ? ClipX(q, r.xMax - w, r.xMax) : ClipX(q, r.xMin, r.xMin + w);
        else if (image.fillMethod == FillMethod::Vertical)
            keep =
                image.fillOrigin == 1 ? ClipY(q, r.yMax - h, r.yMax) : ClipY(q, r.yMin, r.yMin + h);
        if (!keep) continue;
        out.push_back({{q.x0, q.y1, q.u0, q.v0},
                       {q.x1, q.y1, q.u1, q.v0},
                       {q.x1, q.y0, q.u1, q.v1},
                       {q.x0, q.y0, q.u0, q.v1}});
    }
    return true;
}

}  // namespace frontend
