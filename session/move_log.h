#pragma once
// A finished game as the moves that made it: the seed of its dealing, the rotations and keys it
// started with, and every move with its game time. A replay of the log through the game's own
// scene reaches the same score on every machine, so a score can be checked without trusting
// the device that claims it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenfold::session {

/// Tray slots 0..2 are the three pieces; this one is the hold frame's own piece.
inline constexpr int kHoldFrameSlot = 3;

struct LoggedMove {
    // BuyRotations: a case opened (its keys paid, its rotations received). VideoRotations: the
    // more-rotations video watched. Keys: keys the game cannot replay (check-in, the daily
    // gift, a video, the rating prompt) received during the game. Reopen: the game scene opened
    // again on the game (a new start resumed it, or the player came back from home).
    enum class Kind { Place, Hold, Revive, BuyRotations, VideoRotations, Keys, Reopen };
    Kind kind = Kind::Place;
    int slot = 0;           // tray slot, or kHoldFrameSlot for the frame's piece
    std::string piece;      // the piece's definition when it moved (after its turns)
    int turns = 0;          // quarter turns given to it in rotate mode before this move
    int cell = 0;           // Place: the board cell of its box's top-left cell
    std::int64_t paid = 0;  // BuyRotations: the keys paid
    std::int64_t got = 0;   // BuyRotations: the rotations received; Keys: the keys received
    std::int64_t time = 0;  // game time of the move, milliseconds from the game's start
};

/// Whether the move is a piece's (placed or held) rather than a change of the economy or a revive.
bool MovesAPiece(const LoggedMove& move);

struct MoveLog {
    std::uint64_t seed = 0;
    std::int32_t rotations = 0;  // held at the start
    std::int64_t keys = 0;       // held at the start
    std::vector<LoggedMove> moves;
    std::int64_t score = 0;  // the score the game claims it reached
};

/// Largest log read; a long game is a few hundred moves of about 80 bytes.
inline constexpr std::size_t kMaxMoveLogBytes = 1024 * 1024;
inline constexpr std::size_t kMaxLoggedMoves = 10000;

std::string ToJson(const MoveLog& log);
/// The log, or nothing with the reason: the text is outside input and checked field by field.
std::optional<MoveLog> ParseMoveLog(std::string_view text, std::string* error);

}  // namespace tenfold::session
