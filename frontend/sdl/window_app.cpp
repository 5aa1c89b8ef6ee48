#include "frontend/sdl/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "engine/engine.h"
#include "frontend/sdl/input.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "platform/platform.h"

namespace frontend {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

std::filesystem::path ScreenshotPath(const std::filesystem::path& dir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path path = dir / ("tenfold-" + std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / ("tenfold-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

int RunWindow(engine::Engine& engine, const tenfold::content::Atlas& atlas, const FontFiles& fonts,
              const WindowSettings& settings) {
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
        settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        platform::GetLog().Error(std::string("Window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 180, 320);
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdl) sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!sdl) {
        platform::GetLog().Error(std::string("Renderer: ") + SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.get(), &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    Renderer renderer(sdl.get(), atlas, fonts);
    InputForwarder input;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; settings.maxFrames == 0 || frame < settings.maxFrames; ++frame) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        // Mouse events come in window units, which differ from pixels on high-DPI screens.
        engine.SetScreenMapping({float(w), float(h)});
        bool quit = false, screenshot = false;
        const bool typing = settings.textInput.active && settings.textInput.active();
        if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (typing)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (typing && e.type == SDL_TEXTINPUT && settings.textInput.text) {
                settings.textInput.text(e.text.text);
                continue;
            }
            if (typing && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE &&
                settings.textInput.backspace) {
                settings.textInput.backspace();
                continue;
            }
            AppRequest request = input.Handle(e, engine, w, h);
            quit = quit || request == AppRequest::Quit;
            screenshot = screenshot || request == AppRequest::Screenshot;
        }
        if (quit || engine.QuitRequested()) break;

        auto now = Clock::now();
        // A long stall (dragging the window, a breakpoint) counts as one short frame.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine.Step(dt);
        renderer.Draw(engine);
        if (screenshot) {
            std::filesystem::path path = ScreenshotPath(settings.screenshotDir);
            std::error_code ec;
            std::filesystem::create_directories(settings.screenshotDir, ec);
            std::string error;
            if (WriteRendererPng(sdl.get(), path, &error))
                platform::GetLog().Info("Screenshot: " + path.string());
            else
                platform::GetLog().Error("Screenshot failed: " + error);
        }
        SDL_RenderPresent(sdl.get());
        if (!vsync) {
            auto spent = Clock::now() - now;
            auto budget = std::chrono::microseconds(16666);
            if (spent < budget)
                SDL_Delay(Uint32(
                    std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
        }
    }
    return 0;
}

}  // namespace frontend
