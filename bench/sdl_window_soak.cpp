// A long session in a real window: bot games replayed as input scripts, one frame at a time, with
// every frame shown through the window's own loop (draw when changed, paced at the display's
// rate), sounds through the mixer. Reports resident memory after the first game and at the end:
// it must stay flat. Needs a display (make bench starts Xvfb when there is none). It plays at
// least two games of at most kMovesPerGame moves (about a minute each) and goes on for
// TENFOLD_SOAK_MINUTES (make bench: 3; 30 for the long soak), a line per game as it goes.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "child_process.h"
#include "content/art/sprites.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/window_app.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "scripting/script.h"
#include "scripting/script_runner.h"

namespace {

using tenfold::scripting::ScriptCommand;

// A bot game to its end takes about three minutes at the display's rate; shorter games keep the
// default soak to a few minutes and still cross many game overs and new boards.
constexpr int kMovesPerGame = 150;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The script with a shot after every frame, so each frame the runner steps is shown.
tenfold::scripting::ParsedScript FrameByFrame(const tenfold::scripting::ParsedScript& script) {
    tenfold::scripting::ParsedScript out;
    ScriptCommand shot{};
    shot.kind = ScriptCommand::Kind::Shot;
    shot.text = "window";
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Wait) {
            ScriptCommand frame = c;
            frame.seconds = 1.0 / 60;
            for (long i = std::lround(c.seconds * 60); i > 0; --i) {
                out.commands.push_back(frame);
                out.commands.push_back(shot);
            }
            continue;
        }
        out.commands.push_back(c);
        out.commands.push_back(shot);
    }
    return out;
}

void BM_WindowSoak(benchmark::State& state) {
    const char* minutesText = std::getenv("TENFOLD_SOAK_MINUTES");
    const double minutes = minutesText ? std::atof(minutesText) : 0.0;
    frontend::SdlSession sdl(/*video=*/true, /*audio=*/true);
    std::string error;
    auto fonts = frontend::LocateFonts(&error);
    if (!sdl.Ok() || !fonts) {
        state.SkipWithError((sdl.Ok() ? error : "no window: " + sdl.Error()).c_str());
        return;
    }
    const auto root =
        std::filesystem::temp_directory_path() / ("tenfold-bench-soak-" + std::to_string(getpid()));
    const auto dataDir = root / "session", botDir = root / "bot";
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_directories(botDir);
    auto bundle = std::make_unique<platform::Platform>();
    auto clock = std::make_unique<platform::FakeClock>();
    platform::FakeClock& fakeClock = *clock;
    bundle->clock = std::move(clock);
    bundle->random = std::make_unique<platform::SeededRandom>(1);
    bundle->storage = std::make_unique<platform::Storage>(dataDir);
    auto log = std::make_unique<platform::MemoryLog>(
        std::make_unique<platform::StreamLog>((dataDir / "soak.log").string(), false));
    platform::MemoryLog& memoryLog = *log;
    bundle->log = std::move(log);
    auto previous = platform::Install(std::move(bundle));
    {
        const engine::Atlas atlas = tenfold::content::BuildAtlas();
        frontend::MixerAudio audio;
        engine::Engine engine(&audio);
        tenfold::content::RegisterScenes(engine);
        frontend::GameWindow window(atlas, *fonts, {});
        if (!window.Ok()) {
            state.SkipWithError(window.Error().c_str());
            return;
        }
        bool open = true;
        std::ostringstream ignored;
        tenfold::scripting::ScriptRunner runner(engine, fakeClock, memoryLog, ignored,
                                                [&](const std::filesystem::path&, std::string*) {
                                                    open = open && window.Show(engine);
                                                    return open;
                                                });
        double firstGame = 0, peak = 0;
        int games = 0;
        long frames = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            // Two games at least: growth is measured from the end of the first.
            while (open && (games < 2 || std::chrono::steady_clock::now() - start <
                                             std::chrono::duration<double>(minutes * 60))) {
                const std::uint64_t seed = std::uint64_t(games) + 1;
                // The bot plays in a process of its own, so only the window game is measured.
                const auto recording = botDir / "game.txt";
                const pid_t bot = bench::SpawnQuiet(
                    {bench::GameBinary().string(), "--headless", "--bot", "--data-dir",
                     botDir.string(), "--seed", std::to_string(seed), "--moves",
                     std::to_string(kMovesPerGame), "--record", recording.string()});
                int status = 0;
                if (bot < 0 || waitpid(bot, &status, 0) != bot || !WIFEXITED(status) ||
                    WEXITSTATUS(status) != 0) {
                    state.SkipWithError("the bot could not record a game");
                    break;
                }
                std::ifstream in(recording);
                std::stringstream text;
                text << in.rdbuf();
                const auto script = FrameByFrame(tenfold::scripting::ParseScript(text.str()));
                // The record the bot started from: past the tutorial, an empty board.
                platform::Current().random = std::make_unique<platform::SeededRandom>(seed);
                tenfold::GameData record;
                record.isTutorialDone = true;
                record.GenerateEmptyGrid();
                record.GenerateShapeData();
                tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey);
                ignored.str("");
                if (runner.Run(script, &error) != 0 && open) {
                    state.SkipWithError(error.c_str());
                    break;
                }
                frames += long(script.commands.size() / 2);
                memoryLog.Clear();
                ++games;
                const double now = ResidentMegabytes();
                // The session is long: each game reports as it ends.
                const double elapsed =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count() /
                    60;
                std::fprintf(stderr,
                             "soak: game %d done after %.1f of %.1f minutes, %.1f MB resident\n",
                             games, elapsed, minutes, now);
                if (games == 1) firstGame = now;
                peak = std::max(peak, now);
            }
        }
        const double end = ResidentMegabytes();
        state.counters["games"] = games;
        state.counters["frames"] = double(frames);
        state.counters["drawn"] = double(window.FramesDrawn());
        state.counters["rss_first_game_MB"] = firstGame;
        state.counters["rss_peak_MB"] = peak;
        state.counters["rss_end_MB"] = end;
        state.counters["growth_MB"] = end - firstGame;
    }
    platform::Install(std::move(previous));
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_WindowSoak)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
