#pragma once
// Signed distance functions in pixels (negative inside) for the generated art.

#include <algorithm>
#include <cmath>
#include <span>

namespace tenfold::content::sdf {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

/// The point turned by `degrees` about `centre` (clockwise on screen, y down).
inline Vec2 Rotate(Vec2 p, Vec2 centre, float degrees) {
    float a = degrees * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    Vec2 q = p - centre;
    return {centre.x + q.x * c - q.y * s, centre.y + q.x * s + q.y * c};
}

/// A disc.
inline float Circle(Vec2 p, Vec2 centre, float radius) {
    return Length(p - centre) - radius;
}

/// An axis-aligned box of the given half size with rounded corners.
inline float RoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    float qx = std::abs(p.x - centre.x) - half.x + radius;
    float qy = std::abs(p.y - centre.y) - half.y + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// A line segment thickened to the given radius (a capsule).
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
}

/// An ellipse (approximate distance, exact on the axes; good enough for coverage).
inline float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    Vec2 q = {(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    float k = Length(q);
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    Vec2 g = {q.x / radii.x, q.y / radii.y};
    return (k - 1.0f) * k / std::max(Length(g), 1e-6f);
}

/// A closed polygon (any winding, possibly concave).
inline float Polygon(Vec2 p, std::span<const Vec2> v) {
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
        Vec2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

/// An arc of a circle from angle `from` to `to` (degrees, clockwise from +x on screen), thickened
/// to `radius` with round ends.
inline float Arc(Vec2 p, Vec2 centre, float r, float from, float to, float radius) {
    constexpr float kDeg = 3.14159265f / 180.0f;
    Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) / kDeg;
    float span = to - from;
    float rel = std::fmod(angle - from + 720.0f, 360.0f);
    if (rel <= span) return std::abs(Length(q) - r) - radius;
    Vec2 a = centre + Vec2{std::cos(from * kDeg), std::sin(from * kDeg)} * r;
    Vec2 b = centre + Vec2{std::cos(to * kDeg), std::sin(to * kDeg)} * r;
    return std::min(Length(p - a), Length(p - b)) - radius;
}

/// A regular star with `points` tips between the outer and inner radius, tip up; the corners are
/// computed once, so evaluating it per pixel is cheap.
class Star {
public:
    Star(Vec2 centre, float outer, float inner, int points) : _n(std::min(points, 12) * 2) {
        for (int i = 0; i < _n; ++i) {
            float a = -3.14159265f / 2 + i * 3.14159265f / (_n / 2);
            float r = (i % 2 == 0) ? outer : inner;
            _v[i] = {centre.x + std::cos(a) * r, centre.y + std::sin(a) * r};
        }
    }
    float operator()(Vec2 p) const { return Polygon(p, std::span<const Vec2>(_v, _n)); }

private:
    Vec2 _v[24];
    int _n;
};

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
/// A union that melts the two shapes together over `k` pixels.
inline float SmoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

}  // namespace tenfold::content::sdf
