/*
 * Turns SDL events into engine calls and returns what the window loop must do itself. Handle takes
 * one event at a time; presses go to the engine under a pointer id, 0 for the mouse and from 1 up
 * for fingers. The mouse flag and the finger map remember what is pressed, so moves and releases
 * with no matching press are dropped. Desktop and phone background notices both pass through
 * SetBackground, which forwards changes of state.
 */
#include "frontend/sdl/input.h"

#include <algorithm>

#include "engine/engine.h"

namespace frontend {

namespace {
constexpr int kMousePointer = 0;
}  // namespace

// A known finger keeps its id; a new one gets the lowest free id, so with 1 and 3 held the next
// finger gets 2. The call itself registers an unknown finger, which is why motion and release
// check the map first.
int InputForwarder::PointerOf(SDL_FingerID finger) {
    if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
    int id = 1;  // the smallest id no finger holds (0 is the mouse)
    auto taken = [&](int candidate) {
        return std::any_of(_fingers.begin(), _fingers.end(),
                           [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    return _fingers[finger] = id;
}

void InputForwarder::SetBackground(engine::Engine& engine, bool background) {
    if (background == _background) return;  // minimise and the OS notice may both arrive
    _background = background;
    engine.NotifyBackground(background);
}

AppRequest InputForwarder::Handle(const SDL_Event& e, engine::Engine& engine, int windowWidth,
                                  int windowHeight) {
    switch (e.type) {
        case SDL_QUIT:
            return AppRequest::Quit;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _mouseDown = true;
            engine.PointerDown(kMousePointer, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Hovering is not reported: mouse moves reach the engine only between a press and its
            // release.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            engine.PointerMove(kMousePointer, {float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                break;
            _mouseDown = false;
            engine.PointerUp(kMousePointer, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_FINGERDOWN:
            // SDL gives touch positions as fractions of the window: x 0.25 in a window 800 wide
            // becomes 200.
            engine.PointerDown(PointerOf(e.tfinger.fingerId),
                               {e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            break;
        case SDL_FINGERMOTION:
            if (!_fingers.contains(e.tfinger.fingerId)) break;
            engine.PointerMove(PointerOf(e.tfinger.fingerId),
                               {e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            break;
        case SDL_FINGERUP:
            if (!_fingers.contains(e.tfinger.fingerId)) break;
            engine.PointerUp(PointerOf(e.tfinger.fingerId),
                             {e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            // Erased after the release is sent; the other way round PointerOf would register the
            // finger anew.
            _fingers.erase(e.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
            // A held key counts once, not once per auto-repeat.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                engine.PressBack();
            if (e.key.keysym.sym == SDLK_F12) return AppRequest::Screenshot;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetBackground(engine, true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetBackground(engine, false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetBackground(engine, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(engine, false);
            break;
        default:
            break;
    }
    return AppRequest::None;
}

}  // namespace frontend
