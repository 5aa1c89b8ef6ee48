#pragma once
// A software renderer drawing into an RGBA surface in memory: screenshots with no display.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace frontend {

class OffscreenCanvas {
public:
    /// A surface of the given pixel size and a software renderer on it; check Ok().
    OffscreenCanvas(int width, int height);
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    ~OffscreenCanvas();

    bool Ok() const { return _renderer != nullptr; }
    const std::string& Error() const { return _error; }
    SDL_Renderer* Renderer() const { return _renderer; }
    int Width() const { return _surface ? _surface->w : 0; }
    int Height() const { return _surface ? _surface->h : 0; }
    /// The pixel at (x, y) as RGBA bytes (what was drawn so far).
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;
    /// Writes what was drawn as an opaque PNG file; afterwards every pixel reads opaque.
    bool WritePng(const std::filesystem::path& path, std::string* error);

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _error;
};

/// Reads the current frame of any renderer (before it is presented) and writes it as a PNG.
bool WriteRendererPng(SDL_Renderer* renderer, const std::filesystem::path& path,
                      std::string* error);

}  // namespace frontend
