/*
 * Plays a session without a window, driven by a script or by the bot. A bot run is handed its
 * options and returns directly. A script run first installs a platform with a frame-driven clock,
 * seeded random sources and a log kept in memory, then parses the script, builds the engine with
 * its services and scenes, and lets the runner play it. The runner shares that clock and log
 * through plain pointers, so the platform must stay installed until it is done.
 */
#include "headless.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/exit_codes.h"
#include "app/version.h"
#include "content/art/sprites.h"
#include "content/bot/bot.h"
#include "engine/engine.h"
#include "engine_services.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "scenes.h"
#include "scripting/script.h"
#include "scripting/script_file.h"
#include "scripting/script_runner.h"
#include "scripting/session_recorder.h"

#if TENFOLD_HAVE_SDL
#include "engine/atlas.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/sdl_session.h"
#endif

namespace tenfold::app {
namespace {

// The pointers do not own: the clock and the log belong to the installed platform and are valid as
// long as it is.
struct HeadlessPlatform {
    platform::FakeClock* clock = nullptr;
    platform::MemoryLog* log = nullptr;
    std::uint64_t seed = 0;
};

// A clock that moves only with the frames (and script commands), starting at the real now in
// the process's time zone; the log kept in memory for the script's `log` and written to a file.
HeadlessPlatform InstallHeadlessPlatform(const HeadlessOptions& options) {
    HeadlessPlatform result;
    auto bundle = std::make_unique<platform::Platform>();
    // One reading serves the clock and the default seed. At 1700000000123 the clock starts at
    // 1700000000000, while the seed keeps the milliseconds.
    const std::int64_t now = platform::SystemClock().UtcMilliseconds();
    // Whole seconds, so a recording's start time replays exactly.
    auto clock = std::make_unique<platform::FakeClock>(now - now % 1000, std::nullopt);
    // Taken before the move, which leaves the local pointer empty.
    result.clock = clock.get();
    bundle->clock = std::move(clock);
    result.seed = options.seed ? *options.seed : static_cast<std::uint64_t>(now);
    bundle->random = std::make_unique<platform::SeededRandom>(result.seed);
    // A generator of its own, seeded with the complement, so ad draws do not shift the sequence
    // the game draws from.
    bundle->adRandom = std::make_unique<platform::SeededRandom>(~result.seed);
    bundle->storage = std::make_unique<platform::Storage>(std::filesystem::path(options.dataDir));
    // Needs the storage set just above, which supplies the log's path.
    auto log = std::make_unique<platform::MemoryLog>(std::make_unique<platform::StreamLog>(
        bundle->storage->PathOf("tenfold.log").string(), /*toStderr=*/false));
    result.log = log.get();
    bundle->log = std::move(log);
    bundle->log->Info(std::string("Tenfold ") + kVersion);
    platform::Install(std::move(bundle));
    return result;
}

// A script that cannot be read or parsed returns 2 before an engine is built; after that the code
// is the runner's own.
int RunScriptFile(const HeadlessOptions& options, const HeadlessPlatform& headless) {
    std::string why;
    const auto text = scripting::ReadScriptFile(options.script, &why);
    if (!text) {
        std::fprintf(stderr, "tenfold: script %s: %s\n", options.script.c_str(), why.c_str());
        return kExitUsage;
    }
    const scripting::ParsedScript script = scripting::ParseScript(*text);
    if (!script.error.empty()) {
        std::fprintf(stderr, "tenfold: %s: %s\n", options.script.c_str(), script.error.c_str());
        return kExitUsage;
    }
    // Locals are destroyed in reverse order, so the runner, the recorder and the services are gone
    // before the engine they use.
    engine::Engine engine;
    engine.SetErrorSink(platform::LogError);
    if (options.width > 0 && options.height > 0)
        engine.SetScreenMapping(
            {static_cast<float>(options.width), static_cast<float>(options.height)});
    EngineServices services(engine);
    RegisterAllScenes(engine);
    std::unique_ptr<scripting::SessionRecorder> recorder;
    if (!options.record.empty()) {
        // Made before the runner moves the clock, so the recording carries the session's start
        // time along with its seed.
        recorder = std::make_unique<scripting::SessionRecorder>(
            engine, options.record, headless.seed, headless.clock->LocalNow(), "Home");
        if (!recorder->Ok()) {
            std::fprintf(stderr, "tenfold: %s\n", recorder->Error().c_str());
            return kExitUsage;
        }
    }
    // Stays empty in a build without SDL, or when SDL or the fonts are not available; the script
    // runs all the same.
    scripting::ScriptRunner::ShotFunction shot;
#if TENFOLD_HAVE_SDL
    frontend::SdlSession sdl(/*video=*/false, /*audio=*/false);
    const engine::Atlas atlas = content::BuildAtlas();
    std::string fontError;
    const std::optional<frontend::FontFiles> fonts = frontend::LocateFonts(&fontError);
    if (sdl.Ok() && fonts) {
        // Captures by reference, which holds because the engine, atlas and fonts are declared
        // before the runner and outlive it.
        shot = [&](const std::filesystem::path& path, std::string* error) {
            frontend::ScreenshotJob job;
            job.path = path;
            // Asks for no frames of its own: the script decides how far the game has run.
            job.frames = 0;
            // The picture of the window the run plays in.
            if (options.width > 0 && options.height > 0) {
                job.width = options.width;
                job.height = options.height;
            }
            return frontend::RenderScreenshot(engine, atlas, *fonts, job, error);
        };
    }
#endif
    scripting::ScriptRunner runner(engine, *headless.clock, *headless.log, std::cout, shot);
    std::string error;
    const int code = runner.Run(script, &error);
    if (code != 0) std::fprintf(stderr, "tenfold: %s: %s\n", options.script.c_str(), error.c_str());
    return code;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    // Equal sides mean both or neither were given: with no script and no bot it is true == true,
    // with both it is false == false.
    if (options.script.empty() == !options.bot) {
        std::fprintf(stderr, "tenfold: --headless needs either --script FILE or --bot\n");
        return kExitUsage;
    }
    if (options.bot) {
        content::bot::BotOptions bot;
        // Without a seed the bot uses 1, not the clock, so repeated runs start from the same seed.
        bot.seed = options.seed ? *options.seed : 1;
        bot.games = options.games;
        bot.maxMoves = options.moves;
        bot.dataDir = options.dataDir;
        bot.record = options.record;
        bot.moveLog = options.moveLog;
        bot.windowWidth = options.width;
        bot.windowHeight = options.height;
        return content::bot::RunBot(bot, std::cout);
    }
    const HeadlessPlatform headless = InstallHeadlessPlatform(options);
    return RunScriptFile(options, headless);
}

}  // namespace tenfold::app
