// What a drag costs in the window, side by side with a plain SDL window in the same run: each
// figure comes from a child process, one drawing the game while a tray piece is carried round the
// board frame after frame, one a plain window with the same renderer presenting the same number
// of frames. Reports both shares of a core, their ratio and the page faults per frame; and the
// game's resident memory at rest (the real binary) against the plain window's. Software and GL
// renderers; needs a display (make bench starts Xvfb when there is none).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/shape.h"
#include "board/shape_storage.h"
#include "child_process.h"
#include "content/art/sprites.h"
#include "content/bot/bot.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/window_app.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 360;  // six seconds at 60 frames a second

std::string Self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

double ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// CPU seconds and minor faults of this process so far.
struct Usage {
    double cpu = 0;
    long faults = 0;
};
Usage Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
            u.ru_minflt};
}

// The figures a child writes: share of a core and faults per frame over the measured frames.
void Report(const char* path, Usage from, Clock::time_point start, int frames) {
    const Usage to = Now();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::ofstream out(path);
    out << 100 * (to.cpu - from.cpu) / wall << ' ' << double(to.faults - from.faults) / frames
        << ' ' << ResidentMegabytes(getpid()) << '\n';
}

bool WantsGl(const char* renderer) {
    return std::strcmp(renderer, "opengl") == 0;
}

void PushMouse(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(at.x), e.motion.y = int(at.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x), e.button.y = int(at.y);
    }
    SDL_PushEvent(&e);
}

// The game in a window: a tray piece picked up and carried round the board without a pause.
int DragGame(const char* out, const char* renderer) {
    if (WantsGl(renderer)) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    const auto dir =
        std::filesystem::temp_directory_path() / ("tenfold-bench-drag-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto bundle = std::make_unique<platform::Platform>();
    bundle->clock = std::make_unique<platform::SystemClock>();
    bundle->random = std::make_unique<platform::SeededRandom>(1);
    bundle->storage = std::make_unique<platform::Storage>(dir);
    bundle->log = std::make_unique<platform::StreamLog>((dir / "drag.log").string(), false);
    auto previous = platform::Install(std::move(bundle));
    int code = 1;
    {
        frontend::SdlSession sdl(/*video=*/true, /*audio=*/true);
        std::string error;
        auto fonts = frontend::LocateFonts(&error);
        if (!sdl.Ok() || !fonts) {
            platform::Install(std::move(previous));
            std::filesystem::remove_all(dir);
            return 1;
        }
        tenfold::GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        record.GenerateShapeData();
        tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey);
        engine::Atlas atlas = tenfold::content::BuildAtlas();
        frontend::MixerAudio audio;
        engine::Engine engine(&audio);
        tenfold::content::RegisterScenes(engine);
        frontend::GameWindow window(std::move(atlas), *fonts, {});
        if (window.Ok() && engine.LoadScene("Game")) {
            for (int i = 0; i < 120; ++i) window.Frame(engine);  // the scene settles
            auto* tray = engine.Find("Shapes");
            auto* storage = tray ? tray->GetComponent<tenfold::ShapeStorage>() : nullptr;
            if (storage && !storage->shapeList.empty()) {
                const engine::Vec3 rest = storage->shapeList[0]->GetNode().WorldPosition();
                const engine::ScreenMapping& map = engine.Mapping();
                PushMouse(SDL_MOUSEBUTTONDOWN, map.CanvasToScreen({rest.x, rest.y}));
                Usage from{};
                Clock::time_point start{};
                for (int frame = -30; frame < kFrames; ++frame) {
                    if (frame == 0) from = Now(), start = Clock::now();
                    // Round and round over the board, never still.
                    const double turn = 2 * 3.14159265358979 * frame / 120;
                    PushMouse(SDL_MOUSEMOTION,
                              map.CanvasToScreen({float(300 * std::cos(turn)),
                                                  float(150 + 300 * std::sin(turn))}));
                    window.Frame(engine);
                }
                Report(out, from, start, kFrames);
                code = 0;
            }
        }
    }
    platform::Install(std::move(previous));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

std::vector<std::uint8_t> ReadFrame(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0)
        rgb.clear();
    return rgb;
}

// Resizes the window and waits until its renderer draws at the new size.
void ResizeWindow(SDL_Window* window, SDL_Renderer* output, engine::Engine& engine, int width,
                  int height) {
    SDL_SetWindowSize(window, width, height);
    int w = 0, h = 0;
    for (int tries = 0; tries < 200 && (w != width || h != height); ++tries) {
        SDL_PumpEvents();
        SDL_GetRendererOutputSize(output, &w, &h);
        if (w != width || h != height) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.SetScreenMapping({float(w), float(h)});
}

// The window's drawing during a drag against frames drawn whole, both on one renderer of a
// window set up as the game's, resized halfway: writes the frames compared, those that differed and
// the most pixel bytes one differed by, and the share of the output the window's presents put on
// screen (1 where each frame is presented whole); `png`, when given, gets the last whole frame.
int CheckPicture(const char* out, const char* renderer, const char* png) {
    if (WantsGl(renderer)) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-bench-check-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto bundle = std::make_unique<platform::Platform>();
    bundle->clock = std::make_unique<platform::SystemClock>();
    bundle->random = std::make_unique<platform::SeededRandom>(1);
    bundle->storage = std::make_unique<platform::Storage>(dir);
    bundle->log = std::make_unique<platform::StreamLog>((dir / "check.log").string(), false);
    auto previous = platform::Install(std::move(bundle));
    int code = 1;
    {
        frontend::SdlSession sdl(/*video=*/true, /*audio=*/false);
        std::string error;
        auto fonts = frontend::LocateFonts(&error);
        SDL_Window* window = sdl.Ok() ? SDL_CreateWindow("check", SDL_WINDOWPOS_CENTERED,
                                                         SDL_WINDOWPOS_CENTERED, 540, 960, 0)
                                      : nullptr;
        SDL_Renderer* output = window ? frontend::CreateWindowRenderer(window) : nullptr;
        if (output && fonts) {
            tenfold::GameData record;
            record.isTutorialDone = true;
            record.GenerateEmptyGrid();
            record.GenerateShapeData();
            tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey);
            const engine::Atlas atlas = tenfold::content::BuildAtlas();
            auto kept = frontend::MakeWindowDrawing(output, window, atlas, *fonts);
            frontend::Renderer whole(output, atlas, *fonts);
            engine::Engine engine;
            tenfold::content::RegisterScenes(engine);
            engine.SetScreenMapping({540, 960});
            if (engine.LoadScene("Game")) {
                for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
                auto* tray = engine.Find("Shapes");
                auto* storage = tray ? tray->GetComponent<tenfold::ShapeStorage>() : nullptr;
                if (storage && !storage->shapeList.empty()) {
                    const engine::Vec3 rest = storage->shapeList[0]->GetNode().WorldPosition();
                    engine.PointerDownCanvas(0, {rest.x, rest.y});
                    int compared = 0, differed = 0;
                    long worst = 0;
                    double presented = 0;
                    for (int frame = 0; frame < 240; ++frame) {
                        // Halfway the window is resized, as a player may do mid-drag.
                        if (frame == 120) ResizeWindow(window, output, engine, 600, 900);
                        const double turn = 2 * 3.14159265358979 * frame / 120;
                        engine.PointerMoveCanvas(
                            0, {float(300 * std::cos(turn)), float(150 + 300 * std::sin(turn))});
                        engine.Step(1.0f / 60);
                        const bool drew = kept->DrawIfChanged(engine);
                        const auto mine = drew ? ReadFrame(output) : std::vector<std::uint8_t>{};
                        whole.Draw(engine);
                        const auto reference = ReadFrame(output);
                        if (drew) {
                            long bytes = 0;
                            for (std::size_t i = 0; i < reference.size() && i < mine.size(); ++i)
                                bytes += mine[i] != reference[i];
                            if (mine.size() != reference.size() || bytes > 0) ++differed;
                            worst = std::max(worst, bytes);
                            ++compared;
                            int w = 0, h = 0;
                            SDL_GetRendererOutputSize(output, &w, &h);
                            const SDL_Rect area = kept->PresentArea();
                            presented += double(area.w) * area.h / (double(w) * h);
                        }
                        if (png && frame == 239) frontend::WriteRendererPng(output, png, &error);
                        // Presented as the window does: where the back buffer is kept, the
                        // next frame is drawn over this whole one, the same picture when the
                        // kept drawing is right.
                        kept->Present();
                    }
                    std::ofstream(out) << compared << ' ' << differed << ' ' << worst << ' '
                                       << presented / std::max(compared, 1) << '\n';
                    code = 0;
                }
            }
        }
        if (output) SDL_DestroyRenderer(output);
        if (window) SDL_DestroyWindow(window);
    }
    platform::Install(std::move(previous));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

struct Figures {
    double cpu = 0, faults = 0, rss = 0;
};

// Runs this program as a child in one of its modes and reads what it wrote.
bool RunChild(const char* mode, const char* renderer, Figures& figures) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("tenfold-bench-drag-" + std::string(mode) + std::to_string(getpid()));
    // The plain window is a program of its own that links SDL alone.
    const std::string program =
        std::strcmp(mode, "--plain") == 0
            ? (std::filesystem::path(TENFOLD_BIN_DIR) / "plain_sdl_window").string()
            : Self();
    const pid_t pid = bench::SpawnQuiet({program, mode, out.string(), renderer});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    std::ifstream in(out);
    const bool read = bool(in >> figures.cpu >> figures.faults >> figures.rss);
    std::filesystem::remove(out);
    return read;
}

void BM_DragAgainstPlainWindow(benchmark::State& state, const char* renderer) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Figures game, plain;
        if (!RunChild("--drag", renderer, game) || !RunChild("--plain", renderer, plain)) {
            state.SkipWithError("a child failed");
            break;
        }
        state.counters["game_cpu_pct"] = game.cpu;
        state.counters["plain_cpu_pct"] = plain.cpu;
        state.counters["cpu_ratio"] = game.cpu / std::max(plain.cpu, 0.01);
        state.counters["faults_per_frame"] = game.faults;
        state.counters["plain_faults_per_frame"] = plain.faults;
    }
}
BENCHMARK_CAPTURE(BM_DragAgainstPlainWindow, software, "software")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DragAgainstPlainWindow, opengl, "opengl")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_DragPictureAgainstWholeFrames(benchmark::State& state, const char* renderer) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        const auto out = std::filesystem::temp_directory_path() /
                         ("tenfold-bench-check-" + std::to_string(getpid()));
        const pid_t pid = bench::SpawnQuiet({Self(), "--check", out.string(), renderer});
        int status = 0;
        double compared = 0, differed = 0, worst = 0, presented = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0 ||
            !(std::ifstream(out) >> compared >> differed >> worst >> presented)) {
            state.SkipWithError("the check failed to run");
            break;
        }
        std::filesystem::remove(out);
        state.counters["frames_compared"] = compared;
        state.counters["frames_differing"] = differed;
        state.counters["worst_bytes_off"] = worst;
        state.counters["presented_share"] = presented;
        if (differed > 0 || compared == 0) {
            state.SkipWithError("the drag's frames differ from frames drawn whole");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_DragPictureAgainstWholeFrames, software, "software")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DragPictureAgainstWholeFrames, opengl, "opengl")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The game's own memory: the real binary at rest in a game in progress, less a plain window with
// the same renderer.
void BM_MemoryAgainstPlainWindow(benchmark::State& state, const char* renderer) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-bench-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    tenfold::content::bot::PlayBotGame(5, 3, dir);  // a game in progress, past the tutorial
    if (WantsGl(renderer)) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    for (auto _ : state) {
        const pid_t pid = bench::SpawnQuiet(
            {bench::GameBinary().string(), "--data-dir", dir.string(), "--scene", "Game"});
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double game = pid > 0 ? ResidentMegabytes(pid) : 0;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        Figures plain;
        if (game <= 0 || !RunChild("--plain", renderer, plain)) {
            state.SkipWithError("a child failed");
            break;
        }
        state.counters["game_rss_MB"] = game;
        state.counters["plain_rss_MB"] = plain.rss;
        state.counters["game_share_MB"] = game - plain.rss;
    }
    unsetenv("SDL_RENDER_DRIVER");
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_MemoryAgainstPlainWindow, software, "software")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MemoryAgainstPlainWindow, opengl, "opengl")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--drag") == 0) return DragGame(argv[2], argv[3]);
    // --check OUT RENDERER [PNG]
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--check") == 0)
        return CheckPicture(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
