#pragma once
// Small value types of canvas space: vectors, colours and the 2D affine transform.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    /// Euclidean length.
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    /// Exact component equality; use NearlyEqual for the game's "vector equality".
    friend bool operator==(Vec3 a, Vec3 b) = default;
    /// Squared length.
    float SqrLength() const { return x * x + y * y + z * z; }
    /// The x and y components.
    Vec2 XY() const { return {x, y}; }
};

/// The game engine's vector equality: the squared distance is below 1e-10.
inline bool NearlyEqual(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() < 1e-10f;
}

/// Linear interpolation without clamping.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Component-wise linear interpolation without clamping.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

/// RGBA, each 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color a, Color b) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Component-wise colour interpolation without clamping.
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// WCAG 2 relative luminance of a colour's sRGB components (alpha ignored), 0..1.
inline float RelativeLuminance(Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
/// WCAG 2 contrast ratio of two colours, 1..21.
inline float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty); z is carried as an offset.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    /// Translation, then rotation (degrees, counter-clockwise), then scale, as a node composes.
    static Affine Compose(Vec3 position, float degrees, Vec3 scale) {
        float cs = 1, sn = 0;
        if (degrees != 0) {  // most nodes are not turned: skip the trigonometry
            const float rad = degrees * 0.017453292519943295f;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y,
                position.x,   position.y,   position.z};
    }
    /// This map applied after `inner`.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,
                b * inner.tx + d * inner.ty + ty,
                tz + inner.tz};
    }
    /// Maps a point.
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// The inverse map; a degenerate map (a zero scale) inverts to the identity.
    Affine Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {};
        const float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0, -tz};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

}  // namespace engine
