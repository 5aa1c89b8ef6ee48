#pragma once
// Checks a move log by playing it again through the real "Game" scene headless, with the
// game's own rules deciding every move: the score is the one the replay reaches.

#include <cstdint>
#include <filesystem>
#include <string>

#include "session/move_log.h"

namespace tenfold::content::replay {

/// No person drags a piece from the tray onto the board faster than this.
inline constexpr std::int64_t kMinMillisecondsBetweenMoves = 150;

struct Verdict {
    bool accepted = false;
    std::int64_t score = 0;  // the score the replay reached (also when refused for its claim)
    std::string reason;      // why the log was refused
};

/// Replays `log` from a fresh record in `dataDir` (written there; the folder must exist).
Verdict ReplayMoveLog(const session::MoveLog& log, const std::filesystem::path& dataDir);

}  // namespace tenfold::content::replay
