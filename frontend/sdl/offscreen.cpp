#include "frontend/sdl/offscreen.h"

#include <array>
#include <vector>

#include "frontend/sdl/png_writer.h"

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
    // The surface's alpha holds coverage of the blending, not the picture's: write it opaque.
    std::vector<std::uint8_t> rgba(size_t(_surface->w) * _surface->h * 4);
    for (int y = 0; y < _surface->h; ++y)
        for (int x = 0; x < _surface->w; ++x) {
            std::array<std::uint8_t, 4> p = Pixel(x, y);
            std::uint8_t* d = &rgba[(size_t(y) * _surface->w + x) * 4];
            d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = 255;
        }
    return frontend::WritePng(path, _surface->w, _surface->h, rgba.data(), size_t(_surface->w) * 4,
                              error);
}

bool WriteRendererPng(SDL_Renderer* renderer, const std::filesystem::path& path,
                      std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return frontend::WritePng(path, w, h, rgba.data(), size_t(w) * 4, error);
}

}  // namespace frontend
