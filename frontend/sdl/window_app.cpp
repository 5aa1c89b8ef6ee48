#include "frontend/sdl/window_app.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <thread>

#include "engine/engine.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/window_icon.h"
#include "platform/platform.h"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kStartupFrames = 60;

std::filesystem::path ScreenshotPath(const std::filesystem::path& dir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path path = dir / ("tenfold-" + std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / ("tenfold-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

// Window changes the picture must follow: exposed, resized, shown again.
bool RepaintsWindow(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
           e.type == SDL_RENDER_DEVICE_RESET;
}

}  // namespace

bool GlIsEmulated() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
        soft && *soft && std::string_view(soft) != "0")
        return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return false;
    return true;
#else
    return false;
#endif
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    SDL_Renderer* sdl = nullptr;
    // An explicit SDL_RENDER_DRIVER is the user's choice; otherwise emulated GL is skipped, and
    // so is SDL's probe of it for the window surface (it alone maps tens of MB of driver).
    if (!SDL_getenv("SDL_RENDER_DRIVER") && GlIsEmulated()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl)
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return sdl;
}

std::unique_ptr<Renderer> MakeWindowDrawing(SDL_Renderer* sdl, SDL_Window* window,
                                            const engine::Atlas& atlas, const FontFiles& fonts) {
    auto renderer = std::make_unique<Renderer>(sdl, atlas, fonts);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    // A drag redraws only what lies above its first change; the rest is kept in a texture of the
    // window's format in software, of plain ARGB on a GPU.
    renderer->KeepUnchangedLayers((info.flags & SDL_RENDERER_SOFTWARE)
                                      ? SDL_GetWindowPixelFormat(window)
                                      : Uint32(SDL_PIXELFORMAT_ARGB8888));
    return renderer;
}

GameWindow::GameWindow(engine::Atlas atlas, const FontFiles& fonts, WindowSettings settings)
    : _settings(std::move(settings)), _atlas(std::move(atlas)) {
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, _settings.width, _settings.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        _error = std::string("Window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(_window, 180, 320);
    SetWindowIcon(_window);
    _sdl = CreateWindowRenderer(_window);
    if (!_sdl) {
        _error = std::string("Renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdl, &info);
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _renderer = MakeWindowDrawing(_sdl, _window, _atlas, fonts);
    // SDL's software renderer accepts vsync but its present does not wait for the display.
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !_software &&
             !_renderer->PresentsInPlace();
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    _period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    platform::GetLog().Info(std::string("Renderer: ") + (info.name ? info.name : "?") +
                            (_vsync ? ", vsync" : ", frames capped at " + std::to_string(hz)));
    _atlas.ReleasePixels();
    _frameStart = _lastStep = Clock::now();
}

GameWindow::~GameWindow() {
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
}

bool GameWindow::Frame(engine::Engine& engine) {
    _frameStart = Clock::now();
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // Mouse events come in window units, which differ from pixels on high-DPI screens.
    engine.SetScreenMapping({float(w), float(h)});
    bool quit = false, screenshot = false;
    const auto& text = _settings.textInput;
    // A field can only come or go with a change on screen, so at rest (nothing drawn, no input)
    // the scene is not searched for one on every frame.
    SDL_PumpEvents();
    if (_drewLastFrame || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        _typing = text.active && text.active();
    const bool typing = _typing;
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    for (SDL_Event e; SDL_PollEvent(&e);) {
        if (RepaintsWindow(e)) _renderer->Invalidate();
        if (typing && e.type == SDL_TEXTINPUT && text.text) {
            text.text(e.text.text);
            continue;
        }
        if (typing && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE &&
            text.backspace) {
            text.backspace();
            continue;
        }
        AppRequest request = _input.Handle(e, engine, w, h);
        quit = quit || request == AppRequest::Quit;
        screenshot = screenshot || request == AppRequest::Screenshot;
    }
    if (quit) {
        // Input that came with the close (a release in the same batch) is the player's last
        // move: one more frame of no time hands it to the game, which saves at that frame's end.
        engine.Step(0);
        return false;
    }
    if (engine.QuitRequested()) return false;

    const auto now = Clock::now();
    // A long stall (dragging the window, a breakpoint) counts as one short frame.
    const float dt = std::min(std::chrono::duration<float>(now - _lastStep).count(), 0.1f);
    _lastStep = now;
    engine.Step(dt);
    bool drew = true;
    if (screenshot)
        Screenshot(engine);
    else
        drew = _renderer->DrawIfChanged(engine);
    if (drew) {
        _renderer->Present();
        // What start-up built and let go of (the art's workspace, the sounds' synthesis) need
        // not stay resident however long the first scene keeps moving.
        if (++_framesDrawn == kStartupFrames) ReturnFreeHeap();
    }
    // Come to rest: what the moving frames left free in the heap need not stay resident.
    if (_drewLastFrame && !drew) {
        _renderer->ReleaseIdleMemory();
        ReturnFreeHeap();
    }
    _drewLastFrame = drew;
    Pace(drew);
    return true;
}

bool GameWindow::Show(const engine::Engine& engine) {
    _frameStart = Clock::now();
    bool quit = false;
    for (SDL_Event e; SDL_PollEvent(&e);) {
        if (RepaintsWindow(e)) _renderer->Invalidate();
        quit = quit || e.type == SDL_QUIT;
    }
    const bool drew = _renderer->DrawIfChanged(engine);
    if (drew) {
        _renderer->Present();
        ++_framesDrawn;
    }
    Pace(drew);
    return !quit;
}

void GameWindow::Pace(bool drew) {
    // A presented frame already waited for the refresh under vsync; the cap sits a little above
    // the refresh rate there, so it only bites when vsync is claimed but does not wait.
    const auto wait = _vsync && drew ? _period * 9 / 10 : _period;
    std::this_thread::sleep_until(_frameStart + wait);
}

void GameWindow::Screenshot(const engine::Engine& engine) {
    // The picture is read back before it is presented, so this frame is drawn whatever changed.
    _renderer->Draw(engine);
    std::filesystem::path path = ScreenshotPath(_settings.screenshotDir);
    std::error_code ec;
    std::filesystem::create_directories(_settings.screenshotDir, ec);
    std::string error;
    if (WriteRendererPng(_sdl, path, &error))
        platform::GetLog().Info("Screenshot: " + path.string());
    else
        platform::GetLog().Error("Screenshot failed: " + error);
}

int RunWindow(engine::Engine& engine, engine::Atlas atlas, const FontFiles& fonts,
              const WindowSettings& settings) {
    GameWindow window(std::move(atlas), fonts, settings);
    if (!window.Ok()) {
        platform::GetLog().Error(window.Error());
        return 1;
    }
    for (long frame = 0; settings.maxFrames == 0 || frame < settings.maxFrames; ++frame)
        if (!window.Frame(engine)) break;
    return 0;
}

}  // namespace frontend
