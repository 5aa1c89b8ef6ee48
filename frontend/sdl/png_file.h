#pragma once
// Screenshots as compressed PNG files, written by SDL2_image (libpng).

#include <SDL.h>

#include <filesystem>
#include <string>

namespace frontend {

/// Writes the surface's colours as an opaque RGB PNG, replacing the file atomically; false with a
/// reason in `error`. The surface's alpha is not written: after blending it holds coverage, not
/// the picture.
bool WritePng(const std::filesystem::path& path, SDL_Surface* surface, std::string* error);

}  // namespace frontend
