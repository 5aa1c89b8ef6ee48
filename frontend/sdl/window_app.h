#pragma once
// The game in a resizable window: events, frames, drawing, F12 screenshots. A frame is drawn only
// when the picture changed; frames are paced by vsync where the driver offers it, else capped
// at the display's rate, so a game at rest costs next to nothing.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/atlas.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/input.h"

namespace engine {
class Engine;
}

namespace frontend {

class Renderer;

struct WindowSettings {
    std::string title = "Tenfold";
    /// Initial size in window units; the canvas keeps its 9:16 shape inside.
    int width = 540;
    int height = 960;
    /// Where F12 writes its screenshots.
    std::filesystem::path screenshotDir;
    /// Stop after this many frames (0: run until closed); for smoke tests.
    long maxFrames = 0;
    /// Typed text for whatever text field the game has open; unset hooks take no typing.
    struct TextInput {
        /// Whether a field wants typing now (the on-screen keyboard follows it).
        std::function<bool()> active;
        /// UTF-8 text typed into the open field.
        std::function<void(const char* utf8)> text;
        /// The backspace key.
        std::function<void()> backspace;
    } textInput;
};

/// Whether GL here could only be emulated on the CPU (no GPU render node, or software GL asked
/// for): SDL's own software renderer then draws the same picture with far less memory and time.
bool GlIsEmulated();

/// The renderer the window draws with: software where GL could only be emulated (unless
/// SDL_RENDER_DRIVER names one), else a GPU one with vsync, else software. Null on failure.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);
/// The node tree's drawing on a window's renderer, set up as the window uses it: a changed frame
/// redraws only above its first change.
std::unique_ptr<Renderer> MakeWindowDrawing(SDL_Renderer* sdl, SDL_Window* window,
                                            const engine::Atlas& atlas, const FontFiles& fonts);

class GameWindow {
public:
    /// Opens the window and its renderer; SDL's video subsystem must be running. Check Ok().
    /// The window keeps the atlas; its pixels go once the renderer's texture holds them.
    GameWindow(engine::Atlas atlas, const FontFiles& fonts, WindowSettings settings);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    bool Ok() const { return _renderer != nullptr; }
    const std::string& Error() const { return _error; }
    /// Whether frames wait for the display's refresh.
    bool Vsync() const { return _vsync; }
    /// Whether SDL's software renderer draws (else a GPU one).
    bool SoftwareRendering() const { return _software; }
    /// Frames drawn and presented so far.
    long FramesDrawn() const { return _framesDrawn; }

    /// One frame: events to the engine, its step, drawing when something changed, waiting for
    /// the next frame's turn. False when the window was closed or the engine asked to quit.
    bool Frame(engine::Engine& engine);
    /// For a driver that steps the engine itself: window events (input is ignored), drawing when
    /// something changed and pacing. False when the window was closed.
    bool Show(const engine::Engine& engine);

private:
    void Pace(bool drew);
    void Screenshot(const engine::Engine& engine);

    WindowSettings _settings;
    engine::Atlas _atlas;  // the sprite rectangles the renderer draws by
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    InputForwarder _input;
    std::string _error;
    bool _vsync = false;
    bool _software = false;
    long _framesDrawn = 0;
    bool _drewLastFrame = true;
    bool _typing = false;  // a text field wants typing, as last asked
    std::chrono::steady_clock::duration _period{};
    std::chrono::steady_clock::time_point _frameStart, _lastStep;
};

/// Opens the window and runs frames until it is closed or the engine asks to quit. SDL's video
/// subsystem must be running. Returns the process exit code.
int RunWindow(engine::Engine& engine, engine::Atlas atlas, const FontFiles& fonts,
              const WindowSettings& settings);

}  // namespace frontend
