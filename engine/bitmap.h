#pragma once
// An RGBA image held in memory: 8 bits per channel, straight (not premultiplied) alpha.

#include <cstdint>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

    /// The four bytes of one pixel.
    const std::uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

}  // namespace engine
