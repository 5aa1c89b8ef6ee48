#pragma once
// Textures made from RGBA bytes, stored as ARGB8888: the format SDL's software blitters handle
// fastest, and a native one for the GPU renderers.

#include <SDL.h>

#include <cstdint>

namespace frontend {

/// A texture holding width x height RGBA pixels (rows packed), with alpha blending and linear
/// filtering; null on failure (SDL_GetError says why). A streaming one can be read back with
/// SDL_LockTexture (under the software renderer without a copy).
SDL_Texture* CreateRgbaTexture(SDL_Renderer* renderer, int width, int height,
                               const std::uint8_t* rgba,
                               SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC);

}  // namespace frontend
