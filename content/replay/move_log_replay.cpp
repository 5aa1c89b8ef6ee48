#include "content/replay/move_log_replay.h"

#include <algorithm>
#include <memory>

#include "board/frame_storage_shape.h"
#include "board/grid.h"
#include "board/grid_square.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_storage.h"
#include "content/bot/headless_play.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "content/views/rotation_view.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/case_button.h"
#include "economy/case_price.h"
#include "economy/more_rotate_controller.h"
#include "economy/rotate_handler.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "session/game_over_popup.h"
#include "session/revive_manager.h"

namespace tenfold::content::replay {
namespace {

using session::LoggedMove;

// The replay plays at the hands' own 60 frames a second, so every machine plays the same
// frames; its clock only catches up with the log's times, never runs behind them.
constexpr int kMaxIdleFrames = bot::Hands::kMaxIdleFrames;
// The no-moves banner and the offer's pop-in come before its countdown.
constexpr int kMaxOfferFrames = 6 * 60;
// A chest's keys land within 2 s of its points, a case's opening ends within 4 s.
constexpr int kMaxCaseFrames = 5 * 60;

// Times are checked before anything runs: they go forward, each move a drag apart.
std::string CheckTimes(const session::MoveLog& log) {
    std::int64_t last = 0;
    std::int64_t lastDrag = 0;
    for (std::size_t i = 0; i < log.moves.size(); ++i) {
        const std::int64_t t = log.moves[i].time;
        const std::string at = "move " + std::to_string(i + 1) + ": ";
        if (t < last) return at + "game time goes back";
        last = t;
        // A tap on a case or a video's reward may follow a drop at once; drags may not.
        if (!session::MovesAPiece(log.moves[i])) continue;
        if (t - lastDrag < kMinMillisecondsBetweenMoves)
            return at + std::to_string(t - lastDrag) +
                   " ms after the last, faster than a person drags";
        lastDrag = t;
    }
    return "";
}

class Replayer {
public:
    Replayer(engine::Engine& engine, platform::FakeClock& clock)
        : _engine(engine), _clock(clock), _hands(engine, clock) {
        _listen.Add(GameEvents::GameOver, [this] { _gameOver = true; });
        _listen.Add(GameEvents::OnRandomEatBlockWhenReviveCompleted, [this] { _revived = true; });
        _listen.Add(GameEvents::OnShapeLanded, [this](Shape* shape, int cell) {
            _landed = shape;
            _landedCell = cell;
        });
        _listen.Add(GameEvents::OnClickShape, [this](int) { ++_turns; });
    }

    Verdict Play(const session::MoveLog& log) {
        Verdict verdict;
        if (const std::string why = OpenScene(); !why.empty()) return Refuse(why);
        for (std::size_t i = 0; i < log.moves.size(); ++i) {
            const std::string why = PlayMove(log.moves[i]);
            if (!why.empty()) return Refuse("move " + std::to_string(i + 1) + ": " + why);
        }
        WaitUntilIdle();
        verdict.score = GameManager::CurrentGameData().currentScore;
        if (verdict.score != log.score)
            return Refuse("it claims " + std::to_string(log.score) +
                              " points, the replay reaches " + std::to_string(verdict.score),
                          verdict.score);
        verdict.accepted = true;
        return verdict;
    }

private:
    std::string OpenScene() {
        if (!_engine.LoadScene("Game")) return "the game scene did not load";
        Step(2);
        engine::Node* grid = _engine.Find("Grid");
        engine::Node* tray = _engine.Find("Shapes");
        _grid = grid ? grid->GetComponent<Grid>() : nullptr;
        _tray = tray ? tray->GetComponent<ShapeStorage>() : nullptr;
        if (!_grid || !_tray) return "the game scene has no board";
        // The player's connection is not the verifier's: the offer is made as it was online.
        if (engine::Node* view = _engine.Find("GameOverView"))
            if (auto* popup = view->GetComponent<GameOverPopup>())
                popup->testConnection = [](GameOverPopup::NetworkCallback done) { done(true); };
        _sceneStart = _clock.MonotonicMilliseconds();
        return "";
    }

    // The scene opens again from the record on disk, as a new start or the way back from home
    // opened it: what its start resets (the combo, the offer's clock) is reset here too, and
    // the deal goes on from where it was, as the device's own did.
    std::string Reopen(const LoggedMove& move) {
        if (_gameOver) return "the game was already over";
        const auto* dealer = dynamic_cast<const platform::SeededRandom*>(&platform::GetRandom());
        if (!dealer) return "the replay has no dealer";
        const platform::SeededRandom::State state = dealer->GetState();
        GameManager::WriteGameDataNow();
        engine::Subscriptions restore;
        restore.Add(GameEvents::OnGameDataLoaded, [&state] {
            platform::Current().random = std::make_unique<platform::SeededRandom>(state);
        });
        _grid = nullptr;
        _tray = nullptr;
        const std::string why = OpenScene();
        _sceneOpenedAt = move.time;
        return why;
    }

    static Verdict Refuse(std::string reason, std::int64_t score = 0) {
        Verdict v;
        v.reason = std::move(reason);
        v.score = score;
        return v;
    }

    // The replay's clock catches up with the log's time of a move (the frames stay the replay's
    // own): what runs on the player's clock, a combo's five seconds and the revive offer's wait,
    // sees the player's pace.
    void CatchUpWith(const LoggedMove& move) {
        const std::int64_t ran = _clock.MonotonicMilliseconds() - _sceneStart;
        const std::int64_t stay = move.time - _sceneOpenedAt;
        if (stay > ran) _clock.Advance(stay - ran);
    }

    std::string PlayMove(const LoggedMove& move) {
        WaitUntilIdle();
        if (move.kind == LoggedMove::Kind::Revive) return Revive(move);
        if (move.kind == LoggedMove::Kind::BuyRotations) return BuyRotations(move);
        if (move.kind == LoggedMove::Kind::VideoRotations) return VideoRotations();
        if (move.kind == LoggedMove::Kind::Keys) return ReceiveKeys(move);
        if (move.kind == LoggedMove::Kind::Reopen) return Reopen(move);
        if (_gameOver) return "the game was already over";
        Shape& piece = *_tray->shapeList[static_cast<std::size_t>(move.slot)];
        if (!piece.CurrentShapeData || !piece.IsAnyOfShapeSquareActive() ||
            !piece.IsOnStartPosition())
            return "slot " + std::to_string(move.slot) + " holds no piece to move";
        if (move.turns > 0 && !Turn(piece, move.turns)) {
            LeaveRotateMode();
            return "turns beyond the rotations held";
        }
        if (piece.CurrentShapeData->name != move.piece)
            return "piece " + move.piece + " was not dealt (slot " + std::to_string(move.slot) +
                   " holds " + piece.CurrentShapeData->name + ")";
        if (move.kind == LoggedMove::Kind::Hold) {
            std::string why = Park(piece);
            LeaveRotateMode();
            return why;
        }
        _landed = nullptr;
        CatchUpWith(move);
        Gesture(piece, PointerToDropAt(*piece.CurrentShapeData, move.cell));
        LeaveRotateMode();
        if (_landed != &piece || _landedCell != move.cell)
            return "the rules do not let " + move.piece + " land at cell " +
                   std::to_string(move.cell);
        return "";
    }

    // Turns through the rotate button and taps, as a player does, and stays in rotate mode for
    // the move (leaving it undoes the turns); false when the game refused a turn.
    bool Turn(const Shape& piece, int turns) {
        const engine::Vec3 rest = piece.GetNode().WorldPosition();
        _turns = 0;
        TapRotateButton();
        for (int i = 0; i < turns; ++i) Tap({rest.x, rest.y});
        return _turns == turns;
    }

    void LeaveRotateMode() {
        engine::Node* node = _engine.Find("RotateButton");
        const RotateHandler* button = node ? node->GetComponent<RotateHandler>() : nullptr;
        if (button && button->rotateState == RotateHandler::State::Clicked) TapRotateButton();
    }

    // Where the layout has put it (beside the board in a wide window).
    void TapRotateButton() {
        const engine::Node* node = _engine.Find("RotateButton");
        const engine::Vec3 at =
            node ? node->WorldPosition() : engine::Vec3{kRotateButtonX, kRotateButtonY, 0};
        Tap({at.x, at.y});
    }

    std::string Park(const Shape& piece) {
        FrameStorageShape* frame = _tray->frameStorageShape;
        if (!frame || frame->FrameOccupied) return "the hold frame is not free";
        const engine::Vec3 spot = frame->GetNode().WorldPosition();
        Gesture(piece, {spot.x, spot.y - kHeldPieceLift});
        for (int i = 0; i < kMaxIdleFrames && !frame->FrameOccupied; ++i) Step(1);
        return frame->FrameOccupied ? "" : "the hold frame did not take the piece";
    }

    // The game's own offer decides: it comes after the end, once, to a game that has run long
    // enough. The video is the player's and is not replayed; its reward is.
    std::string Revive(const LoggedMove& move) {
        for (int i = 0; i < kMaxIdleFrames && !_gameOver; ++i) Step(1);
        if (!_gameOver) return "a revive while the game was not over";
        // The offer looks at how long the game has run.
        CatchUpWith(move);
        ReviveManager* offer = nullptr;
        for (int i = 0; i < kMaxOfferFrames && !offer; ++i) {
            Step(1);
            if (ReviveManager::instance && ReviveManager::instance->IsCountingDown())
                offer = ReviveManager::instance;
        }
        if (!offer) return "the game offered no revive";
        _gameOver = false;
        _revived = false;
        offer->OnHideRevivePopup();
        offer->WatchRewardedVideoComplete(true);
        for (int i = 0; i < kMaxIdleFrames && !_revived; ++i) Step(1);
        return _revived ? "" : "the revive cleared nothing";
    }

    // Through the game's own case button, paid from the keys the replay's record holds: the
    // chests' key flights of the last moves land first, as they did before the player's tap.
    std::string BuyRotations(const LoggedMove& move) {
        CaseButton* button = Component<CaseButton>("CaseButton");
        if (!button) return "the game scene has no case button";
        const GameData& record = GameManager::CurrentGameData();
        if (move.paid != record.keysToOpenChest || move.got != record.rotatesGetFromChest)
            return "a case of " + std::to_string(move.got) + " rotations for " +
                   std::to_string(move.paid) + " keys; the game sells " +
                   std::to_string(record.rotatesGetFromChest) + " for " +
                   std::to_string(record.keysToOpenChest);
        for (int i = 0; i < kMaxCaseFrames && !(button->CanClickCase() && CanOpenCase(record)); ++i)
            Step(1);
        if (!CanOpenCase(record))
            return "a case for " + std::to_string(move.paid) + " keys with " +
                   std::to_string(record.keys) + " keys held";
        if (!button->CanClickCase()) return "the case button did not take the tap";
        const std::int64_t keys = record.keys;
        const int rotations = record.numberOfRotation;
        button->OnPress();
        if (keys - record.keys != move.paid || record.numberOfRotation - rotations != move.got)
            return "the case button did not sell the case";
        // The rotate button shows the new count when the opening ends, as the player saw it.
        for (int i = 0; i < kMaxCaseFrames && !button->CanClickCase(); ++i) Step(1);
        return "";
    }

    // The video is the player's and is not replayed; its reward, fixed by the game, is.
    std::string VideoRotations() {
        auto* popup = Component<MoreRotateController>("MoreRotate");
        if (!popup) return "the game scene has no more-rotations popup";
        popup->WatchRewardedVideoComplete(true);
        return "";
    }

    // Keys from outside the board (check-in, daily gift, video, rating prompt): no more at once
    // than the largest of those rewards pays.
    std::string ReceiveKeys(const LoggedMove& move) {
        const GameData& record = GameManager::CurrentGameData();
        const std::int64_t largest = std::max(
            {record.dailyRewardsKeys, record.watchAdsGetKeys, record.keysAfterRatingCompleted,
             record.checkinDay1, record.checkinDay2, record.checkinDay3, record.checkinDay4,
             record.checkinDay5, record.checkinDay6, record.checkinDay7});
        if (move.got > largest)
            return std::to_string(move.got) + " keys at once, more than any reward pays (" +
                   std::to_string(largest) + ")";
        GameManager::OnAddKey(move.got);
        GameEvents::OnKeyChange();
        return "";
    }

    template <class T>
    T* Component(const char* name) {
        engine::Node* node = _engine.Find(name);
        return node ? node->GetComponent<T>() : nullptr;
    }

    void Step(int frames) { _hands.Step(frames); }
    void WaitUntilIdle() {
        _hands.WaitUntilIdle(*_grid, *_tray, [this] { return _gameOver; });
    }
    void Tap(engine::Vec2 at) { _hands.Tap(at); }
    void Gesture(const Shape& piece, engine::Vec2 to) { _hands.Gesture(piece, to); }

    engine::Engine& _engine;
    platform::FakeClock& _clock;
    bot::Hands _hands;
    Grid* _grid = nullptr;
    ShapeStorage* _tray = nullptr;
    bool _gameOver = false;
    bool _revived = false;
    std::int64_t _sceneStart = 0;
    std::int64_t _sceneOpenedAt = 0;  // the log's time when the scene last opened
    const Shape* _landed = nullptr;
    int _landedCell = -1;
    int _turns = 0;
    engine::Subscriptions _listen;
};

}  // namespace

Verdict ReplayMoveLog(const session::MoveLog& log, const std::filesystem::path& dataDir) {
    if (const std::string why = CheckTimes(log); !why.empty()) {
        Verdict refused;
        refused.reason = why;
        return refused;
    }
    bot::HeadlessPlatform scope(log.seed, dataDir, "verify.log");
    GameData record;
    record.isTutorialDone = true;
    record.numberOfRotation = log.rotations;
    record.keys = log.keys;
    record.GenerateEmptyGrid();
    record.GenerateShapeData();
    BinaryDataStream::Save(record, GameManager::gameDataKey);
    engine::Engine engine;
    engine.SetErrorSink(platform::LogError);
    RegisterScenes(engine);
    Replayer replayer(engine, scope.Clock());
    return replayer.Play(log);
}

}  // namespace tenfold::content::replay
