/*
 * Shows a rectangle of an X11 window's back buffer through a GLX extension. For makes its checks
 * once and hands out an object only when they pass, so Present calls the stored pointer untested.
 * The checks read the current GL context, which must be the window's. Built without SDL's X11
 * driver, For gives null.
 */
#include "frontend/sdl/sub_buffer_present.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

namespace frontend {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
constexpr unsigned kGlRenderer = 0x1F01;
using CopySubBuffer = void (*)(Display*, Window, int x, int y, int width, int height);

// Compares whole words, since a substring search would also accept a longer name that contains
// this one.
bool HasWord(const char* list, std::string_view word) {
    for (std::string_view rest = list ? list : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == word) return true;
        // The last word has no space after it: for "abc" end is 3, and removing 4 characters would
        // be undefined, so 3 go and the loop ends.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// Mesa's CPU rasterisers.
bool RasterisedInSoftware(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (std::strstr(renderer, name)) return true;
    return false;
}
#endif

}  // namespace

std::unique_ptr<SubBufferPresent> SubBufferPresent::For(SDL_Renderer* sdl) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_RendererInfo info{};
    SDL_Window* window = SDL_RenderGetWindow(sdl);
    if (!window || SDL_GetRendererInfo(sdl, &info) != 0 || !info.name ||
        std::strcmp(info.name, "opengl") != 0 || SDL_GL_GetCurrentWindow() != window)
        return nullptr;
    SDL_SysWMinfo wm;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    using QueryExtensions = const char* (*)(Display*, int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto extensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<Function>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    Display* display = wm.info.x11.display;
    // The order matters: the pointers are tested before two of them are called. A non-null copy
    // proves little, as GLX may return an address for a function the driver lacks.
    if (!getString || !extensions || !copy ||
        !RasterisedInSoftware(reinterpret_cast<const char*>(getString(kGlRenderer))) ||
        !HasWord(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    return std::unique_ptr<SubBufferPresent>(
        new SubBufferPresent(sdl, display, wm.info.x11.window, copy));
#else
    (void)sdl;
    return nullptr;
#endif
}

void SubBufferPresent::Present(const SDL_Rect& area) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL queues its drawing; the copy flushes GL itself.
    SDL_RenderFlush(_sdl);
    // In an output 960 high, an area at y 100 and 50 high starts at row 810: 960 - 100 - 50.
    int height = 0;
    SDL_GetRendererOutputSize(_sdl, nullptr, &height);
    // GL counts rows from the bottom.
    reinterpret_cast<CopySubBuffer>(_copy)(static_cast<Display*>(_display), _window, area.x,
                                           height - area.y - area.h, area.w, area.h);
#else
    (void)area;
#endif
}

}  // namespace frontend
