#pragma once
// The game's icon as an SDL surface, for the window's title bar and task switcher.

#include <SDL.h>

#include <memory>

namespace frontend {

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The icon (content/art/app_icon.h) with its alpha, or null when SDL cannot make a surface.
SurfacePointer AppIconSurface();

/// Sets the window's icon; a window without one keeps the desktop's default.
void SetWindowIcon(SDL_Window* window);

}  // namespace frontend
