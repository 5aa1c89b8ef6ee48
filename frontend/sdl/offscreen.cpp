#include "frontend/sdl/offscreen.h"

#include <memory>

#include "frontend/sdl/png_file.h"

namespace frontend {

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    // ARGB8888: the format SDL's software blitters are fastest with.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
        _error = SDL_GetError();
        return;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) _error = SDL_GetError();
}

OffscreenCanvas::~OffscreenCanvas() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

std::array<std::uint8_t, 4> OffscreenCanvas::Pixel(int x, int y) const {
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + std::size_t(y) * _surface->pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
}

bool OffscreenCanvas::WritePng(const std::filesystem::path& path, std::string* error) const {
    if (!Ok()) {
        if (error) *error = _error;
        return false;
    }
    return frontend::WritePng(path, _surface, error);
}

bool WriteRendererPng(SDL_Renderer* renderer, const std::filesystem::path& path,
                      std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Read as RGB: the picture is opaque whatever the back buffer's alpha holds.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    if (!rgb || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb->pixels,
                                     rgb->pitch) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return frontend::WritePng(path, rgb.get(), error);
}

}  // namespace frontend
