/*
 * Paints the icon as a bitmap and copies it into an SDL surface that frees itself.
 */
#include "frontend/sdl/window_icon.h"

#include <cstring>

#include "content/art/app_icon.h"

namespace frontend {

SurfacePointer AppIconSurface() {
    const engine::Bitmap icon = tenfold::content::PaintAppIcon();
    SurfacePointer surface(
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) return surface;
    // Copied row by row because SDL may pad its rows: the surface steps by pitch, the bitmap by
    // width * 4.
    for (int y = 0; y < icon.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, icon.At(0, y),
                    std::size_t(icon.width) * 4);
    return surface;
}

void SetWindowIcon(SDL_Window* window) {
    if (SurfacePointer icon = AppIconSurface()) SDL_SetWindowIcon(window, icon.get());
}

}  // namespace frontend
