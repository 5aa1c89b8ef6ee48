#include "frontend/sdl/offscreen.h"

#include <cstring>
#include <memory>
#include <vector>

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

bool OffscreenCanvas::WritePng(const std::filesystem::path& path, std::string* error) {
    if (!Ok()) {
        if (error) *error = _error;
        return false;
    }
    // The encoder takes RGB rows. They are packed inside the canvas's own pixels and unpacked
    // afterwards, so a screenshot needs no second picture the size of the screen. Packed rows
    // are shorter and never reach a row not yet read, and unpacking runs from the bottom up.
    auto* bytes = static_cast<std::uint8_t*>(_surface->pixels);
    const int w = _surface->w, h = _surface->h, pitch = _surface->pitch, packed = w * 3;
    std::vector<std::uint8_t> row(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, bytes + std::size_t(y) * pitch, pitch,
                          SDL_PIXELFORMAT_RGB24, row.data(), packed);
        std::memcpy(bytes + std::size_t(y) * packed, row.data(), std::size_t(packed));
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes, w, h, 24, packed, SDL_PIXELFORMAT_RGB24),
        SDL_FreeSurface);
    bool written = false;
    if (rgb)
        written = frontend::WritePng(path, rgb.get(), error);
    else if (error)
        *error = SDL_GetError();
    rgb.reset();
    for (int y = h - 1; y >= 0; --y) {
        std::memcpy(row.data(), bytes + std::size_t(y) * packed, std::size_t(packed));
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB24, row.data(), packed, SDL_PIXELFORMAT_ARGB8888,
                          bytes + std::size_t(y) * pitch, pitch);
    }
    return written;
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
