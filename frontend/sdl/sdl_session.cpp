#include "frontend/sdl/sdl_session.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace frontend {

SdlSession::SdlSession(bool video, bool audio) {
    // The phone's back button arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
        _error = SDL_GetError();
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
