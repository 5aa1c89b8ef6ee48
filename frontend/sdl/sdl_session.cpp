#include "frontend/sdl/sdl_session.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace frontend {

namespace {

// With no display SDL falls back to its offscreen or dummy video driver; only an explicit
// SDL_VIDEODRIVER choice of those counts as wanted.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

}  // namespace

void TuneHeap() {
#if defined(__GLIBC__)
    // Pictures of a few megabytes come and go every frame (SDL's scaling passes, text surfaces,
    // the screenshot). glibc would raise its mapping threshold after the first one is freed and
    // serve the rest from a heap that keeps them resident; a fixed threshold maps and unmaps each.
    // What building the art left in the heap goes back now. The game's few worker threads
    // (sound, network) share two arenas instead of each keeping one resident.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    malloc_trim(0);
#endif
}

void ReturnFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

SdlSession::SdlSession(bool video, bool audio) {
    TuneHeap();
    // The phone's back button arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without X11 or Wayland there is nothing to open; asking SDL would only add noise.
    if (video && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        _error = "no display available";
        return;
    }
#endif
    if (SDL_Init(video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
        _error = SDL_GetError();
        return;
    }
    if (video && !HasDisplay()) {
        _error = "no display available";
        return;
    }
    if (audio) _audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (TTF_Init() != 0) {
        _error = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    _ttf = true;
    _ok = true;
}

SdlSession::~SdlSession() {
    if (_ttf) TTF_Quit();
    SDL_Quit();
}

}  // namespace frontend
