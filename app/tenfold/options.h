#pragma once
// The command line of `tenfold`. Each option is one entry of a table, so new modes add an entry
// (and a field) without touching the parser.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenfold::app {

struct Options {
    std::string screenshot;  // write this PNG offscreen instead of opening a window
    std::string scene;       // the scene to start in ("" = the default)
    int frames = 2;          // frames to run before the screenshot
    std::string dataDir;     // the persistent data folder ("" = the OS default; a temporary
                             // one for a screenshot or a headless run)
    int width = 0;           // window units, or screenshot pixels (0 = the mode's default)
    int height = 0;
    bool help = false;
    bool version = false;
    bool headless = false;              // no window: run a script or the bot
    std::string script;                 // the input script to run headless
    bool bot = false;                   // let the bot play headless
    int games = 1;                      // bot games
    int moves = 0;                      // bot moves per game, 0 = to the end
    std::optional<std::uint64_t> seed;  // random seed (default: from the clock)
    std::string record;                 // write the session as a replayable script
    std::string moveLog;                // write the bot's game as a move log
    std::string verify;                 // replay this move log and print its score
};

/// One option: its name ("--frames"), the value it takes ("" for a flag), a line of help and what
/// it does to the options (returns an error message, or "" when the value is fine).
struct OptionSpec {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    std::function<std::string(Options&, std::string_view)> apply;
};

/// Every option the game knows.
const std::vector<OptionSpec>& OptionSpecs();

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

/// Reads "--name value" and "--name=value" arguments (argv[0] excluded).
ParseResult ParseOptions(const std::vector<std::string_view>& args);

/// The usage text listing every option.
std::string Usage();

}  // namespace tenfold::app
