#pragma once
// The game without a window: an input script, or the bot, against the real scenes.

#include <cstdint>
#include <optional>
#include <string>

namespace tenfold::app {

struct HeadlessOptions {
    std::string script;                 // run this input script
    bool bot = false;                   // let the bot play
    int games = 1;                      // bot games
    int moves = 0;                      // bot moves per game, 0 = to the end
    std::optional<std::uint64_t> seed;  // random seed (default: from the clock)
    std::string dataDir;                // persistent data folder (always named by main)
    std::string record;                 // write the session as a replayable script
    std::string moveLog;                // write the bot's game as a move log
    int width = 0, height = 0;          // the window's size (0: the reference canvas)
};

/// Runs a headless session; returns the process exit code (2 for a bad script or option).
int RunHeadless(const HeadlessOptions& options);

}  // namespace tenfold::app
