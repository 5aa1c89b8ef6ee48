// Writes the game's icon as a PNG with its alpha: `tenfold-write-icon OUT.png`. The build runs it
// for the install; packaging/tenfold.png is its output, kept for the web page.

#include <SDL_image.h>

#include <cstdio>

#include "frontend/sdl/window_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tenfold-write-icon OUT.png\n");
        return 2;
    }
    const frontend::SurfacePointer icon = frontend::AppIconSurface();
    if (!icon || IMG_SavePNG(icon.get(), argv[1]) != 0) {
        std::fprintf(stderr, "tenfold-write-icon: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    return 0;
}
