#pragma once
// Writes the game being played into a move log, listening to the board's own notices: a piece
// landing, a piece parked in the hold frame, a turn in rotate mode, a revive, and what changes
// the keys or rotations from outside the board: a case opened, a video's reward, keys received.

#include <array>
#include <cstdint>

#include "engine/event.h"
#include "session/move_log.h"

namespace tenfold::session {

class MoveLogRecorder {
public:
    /// Starts a log of a game dealt from `seed`; game times count from the clock's now.
    explicit MoveLogRecorder(std::uint64_t seed);
    MoveLogRecorder(const MoveLogRecorder&) = delete;
    MoveLogRecorder& operator=(const MoveLogRecorder&) = delete;

    /// Takes the rotations and keys the game starts with from the loaded record.
    void Begin();
    /// The log so far, with the record's current score as its claim.
    MoveLog Finish() const;
    /// Game time so far, milliseconds.
    std::int64_t Elapsed() const;
    /// The keys the log accounts for (held at the start, paid by the board, received, spent).
    std::int64_t KeysKnown() const { return _keysKnown; }
    /// Goes on with a game left earlier: its log so far, its game time and its keys accounted
    /// for; game time goes on from the clock's now.
    void Resume(MoveLog soFar, std::int64_t elapsed, std::int64_t keysKnown);
    /// The game scene opened again on this game: what a scene start resets is reset for the
    /// replay too.
    void Reopened();

private:
    void Add(LoggedMove move);
    // Logs the keys held beyond those the log accounts for as received from outside the board.
    void NoteKeysReceived(std::int64_t held);

    MoveLog _log;
    std::int64_t _start = 0;
    std::int64_t _keysKnown = 0;  // the keys the log accounts for
    std::array<int, 4> _turns{};
    engine::Subscriptions _listen;
};

}  // namespace tenfold::session
