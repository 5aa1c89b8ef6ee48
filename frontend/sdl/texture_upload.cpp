#include "frontend/sdl/texture_upload.h"

#include <vector>

namespace frontend {

SDL_Texture* CreateRgbaTexture(SDL_Renderer* renderer, int width, int height,
                               const std::uint8_t* rgba) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    std::vector<std::uint32_t> argb(std::size_t(width) * height);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace frontend
