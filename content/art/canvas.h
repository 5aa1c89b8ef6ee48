#pragma once
// A floating-point painting surface: shapes given by distance functions are composited with smooth
// coverage, so every edge is anti-aliased.

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/sdf.h"
#include "engine/bitmap.h"

namespace tenfold::content {

/// A colour with straight alpha, components 0 to 1.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

/// The colour from 0xRRGGBB, with an alpha.
inline Rgba Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
/// Linear blend between two colours.
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
/// The colour with its alpha multiplied.
inline Rgba Fade(Rgba c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

class Canvas {
public:
    Canvas(int width, int height)
        : _width(width), _height(height), _px(size_t(width) * height * 4, 0.0f) {}

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Paints where `dist(p)` < 0, with an edge softened over `soft` pixels (1 = crisp); `shade(p,
    /// d)` gives the colour at each covered pixel.
    template <class Dist, class Shade>
    void Paint(Dist dist, Shade shade, float soft = 1.0f) {
        // Tiles whose centre lies farther outside than the tile's reach are skipped: the distances
        // are exact or underestimates, so nothing covered is missed.
        constexpr int kTile = 8;
        const float reach = kTile * 0.7072f * 1.5f + soft;
        for (int ty = 0; ty < _height; ty += kTile) {
            for (int tx = 0; tx < _width; tx += kTile) {
                int x1 = std::min(tx + kTile, _width), y1 = std::min(ty + kTile, _height);
                if (dist(sdf::Vec2{(tx + x1) * 0.5f, (ty + y1) * 0.5f}) > reach) continue;
                for (int y = ty; y < y1; ++y) {
                    for (int x = tx; x < x1; ++x) {
                        sdf::Vec2 p{x + 0.5f, y + 0.5f};
                        float d = dist(p);
                        if (d >= soft * 0.5f) continue;
                        float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                        coverage = coverage * coverage * (3 - 2 * coverage);
                        Blend(x, y, shade(p, d), coverage);
                    }
                }
            }
        }
    }

    /// Paints a shape in one colour.
    template <class Dist>
    void Fill(Dist dist, Rgba colour, float soft = 1.0f) {
        Paint(
            dist, [colour](sdf::Vec2, float) { return colour; }, soft);
    }

    /// Paints a shape with a vertical gradient between rows `y0` and `y1`.
    template <class Dist>
    void FillVertical(Dist dist, Rgba top, Rgba bottom, float y0, float y1, float soft = 1.0f) {
        Paint(
            dist,
            [=](sdf::Vec2 p, float) {
                return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
            },
            soft);
    }

    /// Composites one colour over a pixel with the given coverage.
    void Blend(int x, int y, Rgba c, float coverage) {
        float* d = &_px[(size_t(y) * _width + x) * 4];
        float a = c.a * coverage;
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }

    /// The painting as 8-bit straight alpha; fully transparent pixels take the colour of a
    /// neighbour so that filtered scaling shows no dark fringe.
    engine::Bitmap ToBitmap() const;

private:
    int _width;
    int _height;
    std::vector<float> _px;  // premultiplied RGBA
};

}  // namespace tenfold::content
