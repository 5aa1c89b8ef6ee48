// The yardstick of bench_sdl_drag: a plain SDL window, linked against SDL alone, presenting the
// same number of frames at the same rate with the renderer the game would pick. Writes its share
// of a core, page faults per frame and resident megabytes to the file it is given.
//   plain_sdl_window --plain OUT software|opengl

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 360;
constexpr int kWidth = 540, kHeight = 960;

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

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void Report(const char* path, Usage from, Clock::time_point start, int frames) {
    const Usage to = Now();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::ofstream out(path);
    out << 100 * (to.cpu - from.cpu) / wall << ' ' << double(to.faults - from.faults) / frames
        << ' ' << ResidentMegabytes() << '\n';
}

bool WantsGl(const char* renderer) {
    return std::strcmp(renderer, "opengl") == 0;
}

// A plain window: the same renderer as the game picks, a clear and one moving square a frame.
int PlainWindow(const char* out, const char* renderer) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!WantsGl(renderer)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1,
                           WantsGl(renderer) ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                             : SDL_RENDERER_SOFTWARE);
    if (!window || !sdl) return 1;
    const auto period = std::chrono::microseconds(1000000 / 60);
    Usage from{};
    Clock::time_point start{};
    for (int frame = -60; frame < kFrames; ++frame) {
        if (frame == 0) from = Now(), start = Clock::now();
        const auto begin = Clock::now();
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(sdl, 13, 16, 48, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawColor(sdl, 240, 200, 40, 255);
        const SDL_Rect square{(frame * 4) % (kWidth - 80), kHeight / 2, 80, 80};
        SDL_RenderFillRect(sdl, &square);
        SDL_RenderPresent(sdl);
        std::this_thread::sleep_until(begin + period);
    }
    Report(out, from, start, kFrames);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--plain") != 0) return 2;
    if (WantsGl(argv[3])) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    return PlainWindow(argv[2], argv[3]);
}
