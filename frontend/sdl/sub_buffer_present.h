#pragma once
// Shows part of a GL window's back buffer and leaves the back buffer as it was
// (GLX_MESA_copy_sub_buffer), where GL is rasterised on the CPU: a swap leaves the back buffer
// undefined, so each frame would repaint all of it, which costs more there than the drawing,
// and such a swap never waits for the display anyway.

#include <SDL.h>

#include <memory>

namespace frontend {

class SubBufferPresent {
public:
    /// Null unless `sdl` is an OpenGL renderer of an X11 window, rasterised in software, whose
    /// GLX offers the copy.
    static std::unique_ptr<SubBufferPresent> For(SDL_Renderer* sdl);
    /// Puts `area` (output pixels) of what was drawn on screen; the back buffer keeps it all.
    void Present(const SDL_Rect& area);

private:
    using Function = void (*)();  // the copy, as GL hands it out
    SubBufferPresent(SDL_Renderer* sdl, void* display, unsigned long window, Function copy)
        : _sdl(sdl), _display(display), _window(window), _copy(copy) {}

    SDL_Renderer* _sdl;
    void* _display;  // the X connection SDL draws the window through
    unsigned long _window;
    Function _copy;
};

}  // namespace frontend
