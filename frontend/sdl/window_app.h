#pragma once
// The game in a resizable window: events, frames, drawing, F12 screenshots.

#include <filesystem>
#include <functional>
#include <string>

#include "content/art/atlas.h"
#include "frontend/sdl/font_locator.h"

namespace engine {
class Engine;
}

namespace frontend {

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

/// Opens the window and runs frames until it is closed or the engine asks to quit. SDL's video
/// subsystem must be running. Returns the process exit code.
int RunWindow(engine::Engine& engine, const tenfold::content::Atlas& atlas, const FontFiles& fonts,
              const WindowSettings& settings);

}  // namespace frontend
