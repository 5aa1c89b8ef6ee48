// What the game costs the device, measured on the real binary: resident memory and the share of
// a core the window game takes at rest on Home and in a game (over 10 s), the peak memory and
// file size of an offscreen screenshot, and the bot's moves per second with its data folder on
// disk and in memory. The window figures need a display (make bench starts Xvfb when there is
// none); with no sound device the game plays silently and holds no sounds.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "content/bot/bot.h"

namespace {

const std::filesystem::path kGame = bench::GameBinary();

std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tenfold-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Seconds of CPU the process used so far, all threads.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// A data folder whose record is a game in progress past the tutorial.
std::filesystem::path GameInProgress() {
    auto dir = Scratch("idle");
    tenfold::content::bot::PlayBotGame(5, 3, dir);
    return dir;
}

// The window game on a scene, left alone: memory after it settles, CPU over the next 10 s.
void BM_WindowAtRest(benchmark::State& state, const char* scene) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    const auto dir = GameInProgress();
    for (auto _ : state) {
        const pid_t pid =
            bench::SpawnQuiet({kGame.string(), "--data-dir", dir.string(), "--scene", scene});
        if (pid < 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double cpu0 = CpuSeconds(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double cpu = CpuSeconds(pid) - cpu0;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double rss = ResidentMegabytes(pid);
        int status = 0;
        const bool running = waitpid(pid, &status, WNOHANG) == 0;
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        if (!running) {
            state.SkipWithError("the game ended early (no window?)");
            break;
        }
        state.counters["rss_MB"] = rss;
        state.counters["cpu_pct"] = 100 * cpu / wall;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_WindowAtRest, Home, "Home")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowAtRest, Game, "Game")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One offscreen screenshot at the default size: the peak resident memory and the file's size.
void BM_Screenshot(benchmark::State& state, const char* scene) {
    const auto dir = GameInProgress();
    const auto png = dir / "shot.png";
    for (auto _ : state) {
        const pid_t pid =
            bench::SpawnQuiet({kGame.string(), "--data-dir", dir.string(), "--scene", scene,
                               "--screenshot", png.string(), "--frames", "60"});
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the screenshot failed");
            break;
        }
        state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
        state.counters["png_KB"] = double(std::filesystem::file_size(png)) / 1024;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_Screenshot, Home, "Home")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Screenshot, Game, "Game")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whole bot games with the record saved after every move, the data folder on the disk the build
// is on, or in memory.
void BM_BotMoves(benchmark::State& state, const char* where) {
    const std::filesystem::path base = std::string(where) == "memory"
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::path(TENFOLD_BIN_DIR);
    if (!std::filesystem::is_directory(base)) {
        state.SkipWithError("no such folder");
        return;
    }
    const auto dir = base / ("tenfold-bench-bot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    long moves = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) moves += tenfold::content::bot::PlayBotGame(seed++, 0, dir).moves;
    state.counters["moves_per_s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
    state.SetLabel(base.string());
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_BotMoves, disk, "disk")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BotMoves, memory, "memory")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
