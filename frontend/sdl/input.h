#pragma once
// SDL events to the engine: mouse and touch become pointer events, Escape and the phone's back key
// the back key, minimising or the phone sending the app away the background notice.

#include <SDL.h>

#include <unordered_map>

namespace engine {
class Engine;
}

namespace frontend {

/// What an event asks of the window loop itself.
enum class AppRequest { None, Quit, Screenshot };

class InputForwarder {
public:
    /// Hands one event to the engine; `windowWidth/Height` (in the units of mouse events) scale
    /// touch positions.
    AppRequest Handle(const SDL_Event& event, engine::Engine& engine, int windowWidth,
                      int windowHeight);

private:
    void SetBackground(engine::Engine& engine, bool background);
    int PointerOf(SDL_FingerID finger);

    bool _mouseDown = false;
    bool _background = false;
    std::unordered_map<SDL_FingerID, int> _fingers;
};

}  // namespace frontend
