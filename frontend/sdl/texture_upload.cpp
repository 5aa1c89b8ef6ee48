/*
 * Creates a blended, linearly filtered texture and fills it from packed RGBA rows through one
 * reused conversion buffer.
 */
#include "frontend/sdl/texture_upload.h"

#include <algorithm>
#include <vector>

namespace frontend {

SDL_Texture* CreateRgbaTexture(SDL_Renderer* renderer, int width, int height,
                               const std::uint8_t* rgba, SDL_TextureAccess access) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture) return nullptr;
    // Converted a band of rows at a time: a whole-page copy would double the atlas's peak.
    constexpr int kBandRows = 64;
    // An image shorter than a band needs only its own rows: 256 x 20 takes 5,120 pixels, not
    // 16,384.
    std::vector<std::uint32_t> argb(std::size_t(width) * std::min(height, kBandRows));
    for (int y = 0; y < height; y += kBandRows) {
        // The last band may be shorter: 150 rows go as 64, 64 and 22.
        const int rows = std::min(kBandRows, height - y);
        // RGBA32 names a byte order, the same on any CPU, while ARGB8888 is a packed 32-bit value.
        SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, rgba + std::size_t(y) * width * 4,
                          width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
        const SDL_Rect band{0, y, width, rows};
        SDL_UpdateTexture(texture, &band, argb.data(), width * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace frontend
