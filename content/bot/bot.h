#pragma once
// A bot that plays the real "Game" scene headless through pointer gestures only (press on a
// tray piece, drag, release), choosing each move greedily, and reports every game as
//   seed=N moves=M score=S lines=L result=game_over|stopped

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class AudioBackend;
}  // namespace engine

#include "session/move_log.h"

namespace tenfold::content::bot {

struct BotOptions {
    /// Seed of the first game; game g plays seed + g.
    std::uint64_t seed = 1;
    /// Games to play.
    int games = 1;
    /// Moves after which a game is stopped; 0 plays to the end.
    int maxMoves = 0;
    /// The persistent data folder (the record is written there).
    std::filesystem::path dataDir;
    /// Records the game as a replayable script here ("" = no recording; one game only).
    std::filesystem::path record;
    /// Writes the game as a move log here ("" = none; one game only).
    std::filesystem::path moveLog;
    /// The window's size in pixels (0 x 0: the reference canvas); a wide one plays landscape.
    int windowWidth = 0, windowHeight = 0;
};

struct BotGame {
    std::uint64_t seed = 0;
    int moves = 0;
    std::int64_t score = 0;
    int lines = 0;
    bool gameOver = false;
};

/// The game's summary line (no newline).
std::string Summary(const BotGame& game);

/// Called after every landed piece with the move number (from 1) and the board's 100 cells.
using MoveObserver = std::function<void(int move, const std::vector<bool>& board)>;

/// Called after every frame the bot runs; false stops the game after that frame.
using FrameObserver = std::function<bool()>;

/// What a bot game reports or records beyond its summary; every member is optional.
struct BotHooks {
    MoveObserver eachMove{};                ///< after every landed piece
    std::filesystem::path recordPath{};     ///< the session as a script that --script replays
    FrameObserver eachFrame{};              ///< after every frame; false stops the game
    engine::AudioBackend* audio = nullptr;  ///< hears the sounds the game requests (not owned)
    session::MoveLog* moveLog = nullptr;    ///< receives the game's move log
    bool revive = false;                    ///< takes the revive offer, watching its video
    bool resume = false;                    ///< plays on the game saved in the data folder
    std::int64_t thinkMilliseconds = 0;     ///< the clock moves on this far before each move
    int windowWidth = 0, windowHeight = 0;  ///< the window's size in pixels (0: the canvas's)
};

/// Plays one game with a fresh engine and a SeededRandom(seed), from a record whose tutorial is
/// done, stored in `dataDir` (or, with hooks.resume, the record already there).
BotGame PlayBotGame(std::uint64_t seed, int maxMoves, const std::filesystem::path& dataDir,
                    const BotHooks& hooks = {});

/// Plays options.games games and prints one summary line per game; returns the exit code.
int RunBot(const BotOptions& options, std::ostream& out);

}  // namespace tenfold::content::bot
