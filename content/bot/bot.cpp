/*
 * Plays the real scene by reading the board and the tray, scoring every placement of the resting
 * pieces one move deep and carrying out the best one as a pointer gesture. PlayBotGame installs
 * its platform, saves a starting record unless it resumes, and then builds the engine and a
 * Player. Player repeats wait, choose and drop, while game events raised inside the stepped frames
 * update its score, landings, game-over and revive state. A flag can therefore change during a
 * call that steps frames, which is why the loops test it again afterwards. RunBot repeats this for
 * consecutive seeds and turns failures into exit codes.
 */
#include "content/bot/bot.h"

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "board/frame_storage_shape.h"
#include "board/grid.h"
#include "board/grid_square.h"
#include "board/move_log_recorder.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_storage.h"
#include "content/bot/headless_play.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "scripting/session_recorder.h"
#include "session/revive_manager.h"

namespace tenfold::content::bot {
namespace {

constexpr int kMaxIdleFrames = Hands::kMaxIdleFrames;
// Counted in a row: a landing resets the count, and the third miss ends the round of moves.
constexpr int kMaxFailedDrops = 3;
// The no-moves banner, the offer's pop-in, the video's load and play and the clearing.
constexpr int kMaxOfferFrames = 6 * 60;

using Board = std::array<bool, 100>;

// A default Move means "no placement": its value of -1 loses to any real one, which scores at
// least 0, and its slot of -1 tells PlayMoves that nothing fits.
struct Move {
    int slot = -1;
    int index = 0;  // board cell of the box's top-left cell
    int lines = 0;
    int value = -1;
};

// Row k and column k are checked in the same pass. A full row crossing a full column counts as two
// lines, although they share a cell.
int CountFullLines(const Board& b) {
    int lines = 0;
    for (int k = 0; k < 10; ++k) {
        bool row = true, column = true;
        for (int j = 0; j < 10; ++j) {
            row = row && b[k * 10 + j];
            column = column && b[j * 10 + k];
        }
        lines += (row ? 1 : 0) + (column ? 1 : 0);
    }
    return lines;
}

// Lines first, then cells, then how snugly the piece sits against blocks and walls.
Move Evaluate(const Board& occupied, const ShapeData& shape, int slot, int top, int left) {
    // The piece is laid on a copy, so full lines are counted with it in place while contacts are
    // counted against the board without it. Its own cells thus never count as neighbours.
    Board after = occupied;
    int contacts = 0;
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            // Holes in the shape's box are skipped, so the box may overlap blocks wherever the
            // piece itself has no cell.
            if (!shape.At(r, c)) continue;
            const int row = top + r, column = left + c;
            if (occupied[row * 10 + column]) return {};
            after[row * 10 + column] = true;
            const int neighbours[4][2] = {
                {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& n : neighbours) {
                // The wall test must come before the board lookup: for a cell in row 0 the
                // neighbour's row is -1, and only the short-circuit below keeps that index from
                // being used.
                const bool wall = n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 9;
                contacts += wall || occupied[n[0] * 10 + n[1]] ? 1 : 0;
            }
        }
    }
    Move move{slot, top * 10 + left, CountFullLines(after), 0};
    // A 2x2 square in an empty corner that fills no line touches four walls and scores 0 + 40 + 4
    // = 44; away from walls and blocks it scores 40. Completing one line would add 1000.
    move.value = move.lines * 1000 + shape.CellCount() * 10 + contacts;
    return move;
}

// One Player serves one game, because Play does not reset the score, the counters or _revived. The
// observers are held by reference and must outlive it.
class Player {
public:
    Player(engine::Engine& engine, platform::FakeClock& clock, const MoveObserver& observer,
           const FrameObserver& eachFrame, session::MoveLogRecorder* moveLog, bool revive,
           std::int64_t thinkMilliseconds)
        : _engine(engine),
          _clock(clock),
          _thinkMilliseconds(thinkMilliseconds),
          _hands(engine, clock,
                 [this] {
                     // This runs in the middle of Step, so it just raises a flag, which PlayMoves
                     // and Play test between moves.
                     if (_eachFrame && !_eachFrame()) _stopped = true;
                 }),
          _observer(observer),
          _eachFrame(eachFrame),
          _moveLog(moveLog),
          _revive(revive) {
        // The subscriptions are made before Play loads the scene, so events raised while it loads
        // are counted too.
        _listen.Add(GameEvents::GetScore, [this](int points) { _game.score += points; });
        _listen.Add(GameEvents::GameOver, [this] { _game.gameOver = true; });
        _listen.Add(GameEvents::SetShapeInActivate, [this] { ++_landings; });
        _listen.Add(GameEvents::OnRandomEatBlockWhenReviveCompleted, [this] { _revived = true; });
    }

    BotGame Play(std::uint64_t seed, int maxMoves) {
        _game.seed = seed;
        if (!_engine.LoadScene("Game")) return _game;
        Step(2);
        if (_moveLog) _moveLog->Begin();
        _grid = Component<Grid>("Grid");
        _tray = Component<ShapeStorage>("Shapes");
        // Later methods dereference both pointers unchecked and rely on this return.
        if (!_grid || !_tray) return _game;
        // Kept outside the loop so that a streak of failed drops carries on across a revive.
        int failed = 0;
        // Runs at most twice: TakeRevive succeeds only once _revived is set, and that flag stays
        // set, so a second game over is final.
        for (;;) {
            PlayMoves(maxMoves, failed);
            if (!_revive || _revived || !_game.gameOver || _stopped || !TakeRevive()) break;
        }
        return _game;
    }

private:
    void PlayMoves(int maxMoves, int& failed) {
        while (!_game.gameOver && !_stopped && (maxMoves <= 0 || _game.moves < maxMoves)) {
            WaitUntilIdle();
            // The game-over event may have arrived during the wait, and then no move should be
            // chosen.
            if (_game.gameOver) break;
            // A slower player looks longer at the board before each move.
            if (_thinkMilliseconds > 0) _clock.Advance(_thinkMilliseconds);
            const Move move = Choose();
            if (move.slot < 0) {
                // One stuck piece and a free frame: the game goes on through the frame.
                if (Park()) continue;
                // Nothing fits: the game-over test is due within half a second.
                for (int i = 0; i < kMaxIdleFrames && !_game.gameOver; ++i) Step(1);
                // Either the event came and gameOver is set, or 240 frames (four seconds) passed
                // without it and the summary will read "stopped".
                break;
            }
            if (Drop(move)) {
                failed = 0;
                ++_game.moves;
                // This is Evaluate's forecast from the board before the drop, added once the
                // landing is confirmed.
                _game.lines += move.lines;
                if (_observer) _observer(_game.moves, GameManager::CurrentGameData().gridStatus);
            } else if (++failed >= kMaxFailedDrops) {
                break;
            }
        }
    }

    // Waits for the offer and takes its reward as a watched video gives it (the ad layer's own
    // rules, which remember requests across games, are not the bot's); true when the game goes
    // on.
    bool TakeRevive() {
        ReviveManager* offer = nullptr;
        for (int i = 0; i < kMaxOfferFrames && !offer; ++i) {
            Step(1);
            if (ReviveManager::instance && ReviveManager::instance->IsCountingDown())
                offer = ReviveManager::instance;
        }
        if (!offer) return false;
        // Cleared before the reward is given: while it is set, WaitUntilIdle returns at once and
        // PlayMoves does not enter its loop. A new game over during the frames below can set it
        // again.
        _game.gameOver = false;
        offer->OnHideRevivePopup();
        offer->WatchRewardedVideoComplete(true);
        for (int i = 0; i < kMaxOfferFrames && !_revived; ++i) Step(1);
        if (!_revived) return false;
        WaitUntilIdle();
        return true;
    }

    template <class T>
    T* Component(const char* name) {
        engine::Node* node = _engine.Find(name);
        return node ? node->GetComponent<T>() : nullptr;
    }

    void Step(int frames) { _hands.Step(frames); }

    void WaitUntilIdle() {
        _hands.WaitUntilIdle(*_grid, *_tray, [this] { return _game.gameOver; });
    }

    // Tries each resting piece at each position where its whole box lies on the board, which is
    // what keeps Evaluate's indices in range. A shape of three rows is tried at tops 0 to 7.
    Move Choose() const {
        Board occupied{};
        for (std::size_t i = 0; i < _grid->Squares().size() && i < occupied.size(); ++i)
            occupied[i] = _grid->Squares()[i]->SquareOccupied;
        Move best;
        for (std::size_t slot = 0; slot < _tray->shapeList.size(); ++slot) {
            const Shape& piece = *_tray->shapeList[slot];
            if (!piece.CurrentShapeData || !piece.IsAnyOfShapeSquareActive() ||
                !piece.IsOnStartPosition())
                continue;
            const ShapeData& shape = *piece.CurrentShapeData;
            for (int top = 0; top + shape.rows <= 10; ++top)
                for (int left = 0; left + shape.columns <= 10; ++left) {
                    const Move m = Evaluate(occupied, shape, static_cast<int>(slot), top, left);
                    // The strict comparison keeps the first of equal moves: the lowest slot, then
                    // the smallest top, then the smallest left.
                    if (m.value > best.value) best = m;
                }
        }
        return best;
    }

    // Press on the piece, drag it over the board, release; true when it landed.
    bool Drop(const Move& move) {
        Shape& piece = *_tray->shapeList[static_cast<std::size_t>(move.slot)];
        // The landing event is raised during the gesture's own frames, so the count is noted first
        // and compared afterwards. A landing reported later than that would pass for a failed
        // drop.
        const int landingsBefore = _landings;
        Gesture(piece, PointerToDropAt(*piece.CurrentShapeData, move.index));
        // Only a landed piece is told to hide itself.
        return _landings != landingsBefore;
    }

    void Gesture(const Shape& piece, engine::Vec2 to) { _hands.Gesture(piece, to); }

    // Drags the first resting tray piece into the free hold frame; true when it arrived there.
    bool Park() {
        FrameStorageShape* frame = _tray->frameStorageShape;
        if (!frame || frame->FrameOccupied) return false;
        for (Shape* piece : _tray->shapeList) {
            if (piece->IsShapeSaved || !piece->CurrentShapeData ||
                !piece->IsAnyOfShapeSquareActive() || !piece->IsOnStartPosition())
                continue;
            const engine::Vec3 spot = frame->GetNode().WorldPosition();
            Gesture(*piece, {spot.x, spot.y - kHeldPieceLift});
            // The piece travels into the frame for a quarter of a second.
            for (int i = 0; i < kMaxIdleFrames && !frame->FrameOccupied; ++i) Step(1);
            // Only the first eligible piece is tried. If it did not arrive, PlayMoves goes on to
            // wait for the game to end.
            return frame->FrameOccupied;
        }
        return false;
    }

    engine::Engine& _engine;
    platform::FakeClock& _clock;
    std::int64_t _thinkMilliseconds = 0;
    // Its callback uses members declared further down. That works because Hands merely stores it
    // on construction and calls it from Step.
    Hands _hands;
    const MoveObserver& _observer;
    const FrameObserver& _eachFrame;
    bool _stopped = false;
    session::MoveLogRecorder* _moveLog;
    bool _revive;
    bool _revived = false;
    Grid* _grid = nullptr;
    ShapeStorage* _tray = nullptr;
    BotGame _game;
    int _landings = 0;
    // Declared last and so destroyed first, before the counters its handlers write to.
    engine::Subscriptions _listen;
};

}  // namespace

// "stopped" covers each ending without a game over: the move limit, a frame observer's false,
// repeated failed drops or a scene that did not load.
std::string Summary(const BotGame& game) {
    std::ostringstream line;
    line << "seed=" << game.seed << " moves=" << game.moves << " score=" << game.score
         << " lines=" << game.lines << " result=" << (game.gameOver ? "game_over" : "stopped");
    return line.str();
}

BotGame PlayBotGame(std::uint64_t seed, int maxMoves, const std::filesystem::path& dataDir,
                    const BotHooks& hooks) {
    // Must come before the save, so that the record goes to dataDir, and must outlive the engine.
    HeadlessPlatform scope(seed, dataDir, "bot.log");
    // Rotation and hold steps of the tutorial are not playable yet: start past it.
    if (!hooks.resume) {
        GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        record.GenerateShapeData();
        BinaryDataStream::Save(record, GameManager::gameDataKey);
    }

    // Declared outside the block so the result survives it. The block's end destroys the player,
    // the recorders and then the engine while the platform is still installed.
    BotGame game;
    {
        engine::Engine engine(hooks.audio);
        engine.SetErrorSink(platform::LogError);
        if (hooks.windowWidth > 0 && hooks.windowHeight > 0)
            engine.SetScreenMapping(
                {static_cast<float>(hooks.windowWidth), static_cast<float>(hooks.windowHeight)});
        RegisterScenes(engine);
        std::optional<scripting::SessionRecorder> recorder;
        if (!hooks.recordPath.empty()) {
            recorder.emplace(engine, hooks.recordPath, seed, scope.Clock().LocalNow(), "Game");
            // A recorder that fails is logged and the game is played anyway.
            if (!recorder->Ok()) platform::GetLog().Error(recorder->Error());
        }
        // Declared before the Player, which keeps a plain pointer to it.
        std::optional<session::MoveLogRecorder> logRecorder;
        if (hooks.moveLog) logRecorder.emplace(seed);
        Player player(engine, scope.Clock(), hooks.eachMove, hooks.eachFrame,
                      logRecorder ? &*logRecorder : nullptr, hooks.revive, hooks.thinkMilliseconds);
        game = player.Play(seed, maxMoves);
        if (hooks.moveLog) *hooks.moveLog = logRecorder->Finish();
    }
    return game;
}

// Returns 2 for options that cannot be used, 1 when the move log cannot be written and 0
// otherwise. Zero games without a recording run nothing and return 0.
int RunBot(const BotOptions& options, std::ostream& out) {
    if (options.dataDir.empty()) {
        out << "the bot needs a data folder (--data-dir)\n";
        return 2;
    }
    if ((!options.record.empty() || !options.moveLog.empty()) && options.games != 1) {
        out << "a recording holds one game: use --games 1 with --record or --move-log\n";
        return 2;
    }
    for (int g = 0; g < options.games; ++g) {
        session::MoveLog log;
        const BotGame game = PlayBotGame(options.seed + static_cast<std::uint64_t>(g),
                                         options.maxMoves, options.dataDir,
                                         {.recordPath = options.record,
                                          .moveLog = &log,
                                          .windowWidth = options.windowWidth,
                                          .windowHeight = options.windowHeight});
        if (!options.moveLog.empty()) {
            std::ofstream file(options.moveLog, std::ios::binary | std::ios::trunc);
            file << session::ToJson(log) << '\n';
            // Flushing first brings out errors that buffering would hide, such as a full disk. A
            // file that failed to open is caught here too, as its stream stays in the failed
            // state.
            if (!file.flush()) {
                out << "cannot write the move log " << options.moveLog.string() << '\n';
                return 1;
            }
        }
        out << Summary(game) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace tenfold::content::bot
