/*
 * Converts the premultiplied float painting to 8-bit straight alpha, then spreads colour from
 * painted pixels into the transparent ones around them.
 */
#include "content/art/canvas.h"

#include <cstdint>

namespace tenfold::content {

engine::Bitmap Canvas::ToBitmap() const {
    engine::Bitmap out{_width, _height, std::vector<std::uint8_t>(size_t(_width) * _height * 4, 0)};
    std::vector<std::uint8_t> known(size_t(_width) * _height, 0);
    for (size_t i = 0; i < size_t(_width) * _height; ++i) {
        const float* s = &_px[i * 4];
        float a = std::clamp(s[3], 0.0f, 1.0f);
        std::uint8_t* d = &out.rgba[i * 4];
        d[3] = std::uint8_t(std::lround(a * 255));
        // Skips the division by zero alpha below and leaves the pixel unknown, to be coloured by
        // the passes.
        if (a <= 0.0f) continue;
        // Dividing by alpha undoes the premultiplication: a stored 0.25 at alpha 0.5 is colour
        // 0.5, written as 128.
        for (int c = 0; c < 3; ++c)
            d[c] = std::uint8_t(std::lround(std::clamp(s[c] / a, 0.f, 1.f) * 255));
        known[i] = 1;
    }
    // Two rings of colour bleed into the transparent border.
    for (int pass = 0; pass < 2; ++pass) {
        // Newly coloured pixels are marked in a copy, so they become sources only in the next
        // pass; otherwise colour would run on along the scan direction.
        std::vector<std::uint8_t> next = known;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                size_t i = size_t(y) * _width + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                        size_t j = size_t(ny) * _width + nx;
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += out.rgba[j * 4 + c];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Only colour is averaged; alpha stays 0, so the pixel remains invisible.
                for (int c = 0; c < 3; ++c) out.rgba[i * 4 + c] = std::uint8_t(sum[c] / n);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    return out;
}

}  // namespace tenfold::content
