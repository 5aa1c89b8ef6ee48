#include "board/move_log_recorder.h"

#include <string>

#include "board/shape.h"
#include "board/shape_data.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/node.h"
#include "platform/platform.h"

namespace tenfold::session {
namespace {

// The tray's pieces are "Shape1".."Shape3"; the frame's own piece is "ShapeSaved".
int SlotOf(const Shape& shape) {
    const std::string& name = shape.GetNode().Name();
    if (name.size() == 6 && name.starts_with("Shape") && name[5] >= '1' && name[5] <= '3')
        return name[5] - '1';
    return kHoldFrameSlot;
}

}  // namespace

MoveLogRecorder::MoveLogRecorder(std::uint64_t seed)
    : _start(platform::GetClock().UtcMilliseconds()) {
    _log.seed = seed;
    _listen.Add(GameEvents::OnClickShape, [this](int slot) {
        if (slot >= 0 && slot < static_cast<int>(_turns.size())) ++_turns[slot];
    });
    _listen.Add(GameEvents::OnRotateModeSwitched, [this](bool on) {
        if (!on) _turns.fill(0);
    });
    _listen.Add(GameEvents::OnShapeLanded, [this](Shape* shape, int cell) {
        if (!shape || !shape->CurrentShapeData) return;
        LoggedMove move;
        move.kind = LoggedMove::Kind::Place;
        move.slot = SlotOf(*shape);
        move.piece = shape->CurrentShapeData->name;
        move.cell = cell;
        Add(std::move(move));
    });
    _listen.Add(GameEvents::ShapeSavedAnimationComplete, [this](Shape* shape) {
        if (!shape || !shape->CurrentShapeData) return;
        LoggedMove move;
        move.kind = LoggedMove::Kind::Hold;
        move.slot = SlotOf(*shape);
        move.piece = shape->CurrentShapeData->name;
        Add(std::move(move));
    });
    _listen.Add(GameEvents::OnRandomEatBlockWhenReviveCompleted, [this] {
        LoggedMove move;
        move.kind = LoggedMove::Kind::Revive;
        Add(std::move(move));
    });
    // What changes the keys or rotations beyond the board's own rewards: a turn is paid from
    // what the replay knows the game held.
    _listen.Add(GameEvents::OnCaseBought, [this](std::int64_t paid, int got) {
        // Keys received just before (a video pays a second before it says so) come first.
        NoteKeysReceived(GameManager::CurrentGameData().keys + paid);
        _keysKnown = GameManager::CurrentGameData().keys;
        LoggedMove move;
        move.kind = LoggedMove::Kind::BuyRotations;
        move.paid = paid;
        move.got = got;
        Add(std::move(move));
    });
    _listen.Add(GameEvents::OnShowAddRotateAnimation, [this](int) {
        LoggedMove move;
        move.kind = LoggedMove::Kind::VideoRotations;
        Add(std::move(move));
    });
    // The chests' and the cup's keys come with the points, and the replay pays them itself.
    _listen.Add(GameEvents::OnAddKey, [this](std::int64_t keys) { _keysKnown += keys; });
    // Every other reward says so once it has paid.
    _listen.Add(GameEvents::OnShowAddKeyAnimation,
                [this](int) { NoteKeysReceived(GameManager::CurrentGameData().keys); });
}

void MoveLogRecorder::NoteKeysReceived(std::int64_t held) {
    if (held > _keysKnown) {
        LoggedMove move;
        move.kind = LoggedMove::Kind::Keys;
        move.got = held - _keysKnown;
        Add(std::move(move));
    }
    _keysKnown = held;
}

void MoveLogRecorder::Begin() {
    const GameData& record = GameManager::CurrentGameData();
    _log.rotations = record.numberOfRotation;
    _log.keys = record.keys;
    _keysKnown = record.keys;
    // What came before is in the counts just read.
    _log.moves.clear();
    _turns.fill(0);
    _start = platform::GetClock().UtcMilliseconds();
}

MoveLog MoveLogRecorder::Finish() const {
    MoveLog log = _log;
    log.score = GameManager::CurrentGameData().currentScore;
    return log;
}

std::int64_t MoveLogRecorder::Elapsed() const {
    return platform::GetClock().UtcMilliseconds() - _start;
}

void MoveLogRecorder::Resume(MoveLog soFar, std::int64_t elapsed, std::int64_t keysKnown) {
    _log = std::move(soFar);
    _keysKnown = keysKnown;
    _turns.fill(0);
    _start = platform::GetClock().UtcMilliseconds() - elapsed;
}

void MoveLogRecorder::Reopened() {
    LoggedMove move;
    move.kind = LoggedMove::Kind::Reopen;
    Add(std::move(move));
}

void MoveLogRecorder::Add(LoggedMove move) {
    if (MovesAPiece(move)) {
        move.turns = _turns[static_cast<std::size_t>(move.slot)];
        _turns[static_cast<std::size_t>(move.slot)] = 0;
    }
    move.time = platform::GetClock().UtcMilliseconds() - _start;
    _log.moves.push_back(std::move(move));
}

}  // namespace tenfold::session
