// tenfold: the game in a window, one offscreen screenshot, or a headless script or bot run.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "app/version.h"
#include "content/art/sprites.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine_services.h"
#include "headless.h"
#include "online/name_input.h"
#include "options.h"
#include "platform/data_folder_lock.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "scenes.h"
#include "scripting/session_recorder.h"
#include "verify.h"

#if TENFOLD_HAVE_SDL
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/sdl_haptics.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/window_app.h"
#endif

namespace {

using namespace tenfold::app;

// Returns the seed of the random dealing, so a recording can name it.
std::uint64_t InstallPlatform(const Options& options) {
    auto bundle = std::make_unique<platform::Platform>();
    bundle->storage = std::make_unique<platform::Storage>(std::filesystem::path(options.dataDir));
    // The storage has to be in the bundle by now, as it supplies the log's path.
    bundle->log = std::make_unique<platform::StreamLog>(
        bundle->storage->PathOf("tenfold.log").string(), /*toStderr=*/true);
    bundle->log->Info(std::string("Tenfold ") + kVersion);
    // Without --seed the current time in milliseconds serves, so runs deal differently; passing a
    // recorded seed repeats the dealing.
    const std::uint64_t seed =
        options.seed ? *options.seed
                     : static_cast<std::uint64_t>(platform::SystemClock().UtcMilliseconds());
    bundle->random = std::make_unique<platform::SeededRandom>(seed);
    // Seeded with the complement, so ad draws have a sequence of their own and leave the game's
    // undisturbed.
    bundle->adRandom = std::make_unique<platform::SeededRandom>(~seed);
    platform::Install(std::move(bundle));
    return seed;
}

// Carries the parsed options over into the headless ones. Zero sizes stay zero there, which stands
// for the reference canvas.
int RunHeadless(const Options& options) {
    tenfold::app::HeadlessOptions headless;
    headless.script = options.script;
    headless.bot = options.bot;
    headless.games = options.games;
    headless.moves = options.moves;
    headless.seed = options.seed;
    headless.dataDir = options.dataDir;
    headless.record = options.record;
    headless.moveLog = options.moveLog;
    // Both or neither: a headless run's window is the reference canvas unless sized whole.
    if (options.width > 0 && options.height > 0) {
        headless.width = options.width;
        headless.height = options.height;
    }
    return tenfold::app::RunHeadless(headless);
}

// Registers the scenes and loads the requested one, else "Home" when the game has it, else the
// gallery.
bool LoadStartScene(engine::Engine& engine, const Options& options) {
    // Registration comes first, for a named scene too, because the load goes by registered name.
    std::vector<std::string> scenes = tenfold::app::RegisterAllScenes(engine);
    // A scene asked for by name has no fallback: failure goes back to the caller, which reports
    // the name and exits with 2.
    if (!options.scene.empty()) return engine.LoadScene(options.scene);
    bool hasHome = std::find(scenes.begin(), scenes.end(), "Home") != scenes.end();
    return engine.LoadScene(hasHome ? "Home" : "Gallery");
}

#if TENFOLD_HAVE_SDL
// Renders one picture offscreen through the same engine, services and start scene as the windowed
// game. A failed SDL start or render is exit 1, an unknown scene exit 2.
int RunScreenshot(const Options& options, const engine::Atlas& atlas,
                  const frontend::FontFiles& fonts) {
    frontend::SdlSession sdl(/*video=*/false, /*audio=*/false);
    if (!sdl.Ok()) {
        std::fprintf(stderr, "tenfold: SDL failed to start: %s\n", sdl.Error().c_str());
        return kExitFailed;
    }
    engine::Engine engine;
    engine.SetErrorSink(platform::LogError);
    tenfold::app::EngineServices services(engine);
    if (!LoadStartScene(engine, options)) {
        std::fprintf(stderr, "tenfold: no scene named %s\n", options.scene.c_str());
        return kExitUsage;
    }
    frontend::ScreenshotJob job;
    job.path = options.screenshot;
    job.frames = options.frames;
    // Unlike a headless run, each side is taken by itself: with only a width given, the height
    // keeps the job's default.
    if (options.width > 0) job.width = options.width;
    if (options.height > 0) job.height = options.height;
    std::string error;
    if (!frontend::RenderScreenshot(engine, atlas, fonts, job, &error)) {
        std::fprintf(stderr, "tenfold: screenshot failed: %s\n", error.c_str());
        return kExitFailed;
    }
    platform::GetLog().Info("Screenshot: " + options.screenshot);
    return 0;
}

// Runs the windowed game until the window loop returns, and passes on that loop's exit code. The
// seed is needed only for a recording, and the atlas is taken by value so it can be handed to the
// window.
int RunGame(const Options& options, std::uint64_t seed, engine::Atlas atlas,
            const frontend::FontFiles& fonts) {
    // The order of the locals is the teardown order reversed: recorder, services and engine go
    // first, then the guard swaps the haptics out, then the audio goes, and SDL stops last.
    frontend::SdlSession sdl(/*video=*/true, /*audio=*/true);
    if (!sdl.Ok()) {
        std::fprintf(stderr,
                     "tenfold: cannot open a window (%s); render offscreen with --screenshot "
                     "FILE.png --scene NAME --frames N, or run without a window with --headless\n",
                     sdl.Error().c_str());
        return kExitFailed;
    }
    frontend::MixerAudio audio;  // outlives the engine, whose players stop on teardown
    // A device's rumble, given back before SDL stops.
    platform::Current().haptics = frontend::OpenSdlHaptics();
    // Covers the early returns below as well, so the platform, which outlives this function, is
    // not left holding a device of a stopped SDL.
    engine::ScopeGuard stillAgain(
        [] { platform::Current().haptics = std::make_unique<platform::NoHaptics>(); });
    engine::Engine engine(&audio);
    engine.SetErrorSink(platform::LogError);
    tenfold::app::EngineServices services(engine);
    if (!LoadStartScene(engine, options)) {
        std::fprintf(stderr, "tenfold: no scene named %s\n", options.scene.c_str());
        return kExitUsage;
    }
    std::unique_ptr<tenfold::scripting::SessionRecorder> recorder;
    if (!options.record.empty()) {
        // The recording names its start scene; without --scene it says Home, the one
        // LoadStartScene prefers in that case.
        recorder = std::make_unique<tenfold::scripting::SessionRecorder>(
            engine, options.record, seed, platform::GetClock().LocalNow(),
            options.scene.empty() ? "Home" : options.scene);
        // A recorder that failed to start ends the run here, before a window loop whose session
        // would not be kept.
        if (!recorder->Ok()) {
            std::fprintf(stderr, "tenfold: %s\n", recorder->Error().c_str());
            return kExitUsage;
        }
    }
    frontend::WindowSettings settings;
    // A side left at zero keeps the window's default.
    if (options.width > 0) settings.width = options.width;
    if (options.height > 0) settings.height = options.height;
    settings.screenshotDir = platform::GetStorage().PathOf("screenshots");
    settings.textInput.active = [&engine] { return tenfold::NameInputActive(engine); };
    // Typed text reaches the field outside the engine's input queue, so the recorder is told.
    auto* typing = recorder.get();
    // The callbacks hold the engine by reference and the recorder as a plain pointer, null when
    // nothing is recorded. Both live until RunWindow has returned.
    settings.textInput.text = [&engine, typing](const char* utf8) {
        // Typing is recorded only when the name input reports that it took the text, so a replay
        // does not type what the game ignored.
        if (tenfold::NameInputText(engine, utf8) && typing) typing->OnTyped(utf8);
    };
    settings.textInput.backspace = [&engine, typing] {
        if (tenfold::NameInputBackspace(engine) && typing) typing->OnBackspace();
    };
    return frontend::RunWindow(engine, std::move(atlas), fonts, settings);
}
#endif

// A screenshot or headless run without --data-dir never touches the player's folder: it gets a
// fresh temporary one, removed at exit, and says so.
class TemporaryDataFolder {
public:
    TemporaryDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tenfold-XXXXXX").string();
        // mkdtemp creates the folder and replaces the six X characters in place, so tenfold-XXXXXX
        // might become tenfold-a1B2c3; it therefore needs a writable string. On failure the path
        // stays empty, which main checks.
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TemporaryDataFolder() {
        std::error_code ec;
        // The path is empty when creation failed, and then there is nothing to remove. The
        // error_code form reports trouble without throwing, which a destructor must not do.
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    // Not copyable, because the first copy destroyed would remove the folder under the other.
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace

// Settles the command line first, then the data folder and its lock, and only then starts a mode.
// Verify is looked at before headless, and headless before the modes that need SDL.
int main(int argc, char** argv) {
    // Views into argv, which lasts as long as the process.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tenfold: %s\n(tenfold --help lists the options)\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    // A copy, since the data folder is filled in below.
    Options options = parsed.options;
    // Help and version come before the checks on option pairs, so they answer even beside options
    // that do not go together.
    if (options.help) {
        std::fputs((Usage() + "\n" + ExitCodeHelp()).c_str(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("tenfold %s\n", kVersion);
        return kExitOk;
    }
    // The replay writes a record of its own: never over a player's save.
    if (!options.verify.empty() && !options.dataDir.empty()) {
        std::fprintf(stderr,
                     "tenfold: --verify replays in a temporary folder of its own; "
                     "leave out --data-dir\n");
        return kExitUsage;
    }
    // A move log needs --bot, and the next check makes --bot need --headless, so a move log
    // without a window-free run is refused as well.
    if (!options.moveLog.empty() && !options.bot) {
        std::fprintf(stderr, "tenfold: --move-log writes the game of --bot\n");
        return kExitUsage;
    }
    if ((options.bot || !options.script.empty()) && !options.headless) {
        std::fprintf(stderr, "tenfold: --script and --bot run with --headless\n");
        return kExitUsage;
    }
    // Static, as the lock below: both outlive the platform's last save.
    static std::unique_ptr<TemporaryDataFolder> temporary;
    // A plain windowed game does not match and goes on to the default folder below.
    if (options.dataDir.empty() &&
        (options.headless || !options.verify.empty() || !options.screenshot.empty())) {
        // Being declared before the lock, this static is destroyed after it, so the folder is
        // removed once the lock has been let go.
        temporary = std::make_unique<TemporaryDataFolder>();
        if (temporary->Path().empty()) {
            std::fprintf(stderr, "tenfold: cannot make a temporary data folder\n");
            return kExitFailed;
        }
        std::fprintf(stderr,
                     "tenfold: no --data-dir: this run keeps its data in %s (removed at exit)\n",
                     temporary->Path().c_str());
        // From here on the temporary folder is treated like one named on the command line.
        options.dataDir = temporary->Path().string();
    }
    // Only a windowed game can still be without a folder here; afterwards the path is set for
    // every mode.
    if (options.dataDir.empty()) options.dataDir = platform::Storage::DefaultDataDir().string();
    // Held until the process ends; a second game on the same folder would tear its saves. Made
    // before the platform, it is let go only after the platform's last save is written.
    static const platform::DataFolderLock lock{std::filesystem::path(options.dataDir)};
    // Held and ReadOnly go on to the game; the other states end the run, each with an exit code of
    // its own so that a calling script can tell them apart.
    switch (lock.State()) {
        case platform::DataFolderLock::Status::Held:
            break;
        case platform::DataFolderLock::Status::ReadOnly:
            std::fprintf(stderr, "tenfold: %s: playing from memory, progress will not be kept\n",
                         lock.Error().c_str());
            break;
        case platform::DataFolderLock::Status::InUse:
            std::fprintf(stderr, "tenfold: %s; close it or pass another --data-dir\n",
                         lock.Error().c_str());
            return kExitDataFolderInUse;
        case platform::DataFolderLock::Status::NotAFolder:
            std::fprintf(stderr, "tenfold: --data-dir: %s\n", lock.Error().c_str());
            return kExitNotAFolder;
        case platform::DataFolderLock::Status::Failed:
            std::fprintf(stderr, "tenfold: %s\n", lock.Error().c_str());
            return kExitFailed;
    }
    // Comes after the lock, so a replay holds its temporary folder too, but before
    // InstallPlatform, as RunVerify is handed the folder and the output streams directly.
    if (!options.verify.empty())
        return RunVerify(options.verify, options.dataDir, std::cout, std::cerr);
    // Also ahead of InstallPlatform: a headless script installs its own platform, whose clock
    // moves with the frames rather than with real time.
    if (options.headless) return RunHeadless(options);
    // The seed is kept for RunGame, where a recording has to name it.
    const std::uint64_t seed = InstallPlatform(options);
#if TENFOLD_HAVE_SDL
    std::string fontError;
    // Looked up before the atlas is built, so missing fonts end the run before that work is done.
    std::optional<frontend::FontFiles> fonts = frontend::LocateFonts(&fontError);
    if (!fonts) {
        std::fprintf(stderr, "tenfold: %s\n", fontError.c_str());
        return kExitFailed;
    }
    frontend::TuneHeap();  // before the art's painting threads
    engine::Atlas atlas = tenfold::content::BuildAtlas();
    // A screenshot only borrows the atlas; the game takes it over, so the move below must be its
    // last use.
    if (!options.screenshot.empty()) return RunScreenshot(options, atlas, *fonts);
    return RunGame(options, seed, std::move(atlas), *fonts);
#else
    (void)seed;
    std::fprintf(stderr, "tenfold: built without SDL; no window or screenshot mode\n");
    return kExitFailed;
#endif
}
