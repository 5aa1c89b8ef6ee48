/*
 * Swaps the installed platform for a seeded one with a fake clock while a HeadlessPlatform lives,
 * and turns a player's input into pointer events spread over engine frames. Gestures, taps and
 * waits all pass time through Hands::Step, so clock and engine advance together. Whether a gesture
 * had any effect is left to the caller to find out from the game's state.
 */
#include "content/bot/headless_play.h"

#include "board/grid.h"
#include "board/grid_square.h"
#include "board/shape.h"
#include "board/shape_storage.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold::content::bot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames between press and release: the lift to full size takes 0.1 s.
constexpr int kDragFrames = 8;
// Frames after a tap: past the turn's tween and the touch guard.
constexpr int kTapSettleFrames = 15;

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::uint64_t seed, const std::filesystem::path& dataDir,
                                   const std::string& logName) {
    auto bundle = std::make_unique<platform::Platform>();
    auto clock = std::make_unique<platform::FakeClock>();
    // Taken before the move below empties the unique_ptr; the bundle owns the clock from then on.
    _clock = clock.get();
    bundle->clock = std::move(clock);
    bundle->random = std::make_unique<platform::SeededRandom>(seed);
    bundle->storage = std::make_unique<platform::Storage>(dataDir);
    bundle->log = std::make_unique<platform::StreamLog>((dataDir / logName).string(), false);
    _previous = platform::Install(std::move(bundle));
}

HeadlessPlatform::~HeadlessPlatform() {
    if (_previous) platform::Install(std::move(_previous));
}

Hands::Hands(engine::Engine& engine, platform::FakeClock& clock, std::function<void()> afterFrame)
    : _engine(engine), _clock(clock), _afterFrame(std::move(afterFrame)) {}

void Hands::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock takes whole milliseconds, so the fraction is carried over: the first frame
        // advances 16 and keeps about 0.67, the second advances 17. Dropping it would lose 40 ms
        // each second.
        _clockCarry += 1000.0 / 60;
        const auto whole = static_cast<std::int64_t>(_clockCarry);
        _clockCarry -= static_cast<double>(whole);
        _clock.Advance(whole);
        _engine.Step(kFrame);
        if (_afterFrame) _afterFrame();
    }
}

void Hands::Gesture(const Shape& piece, engine::Vec2 to) {
    // Read once, because the piece moves during the drag and the path must start from where it was
    // pressed.
    const engine::Vec3 rest = piece.GetNode().WorldPosition();
    const engine::Vec2 from{rest.x, rest.y};
    _engine.PointerDownCanvas(0, from);
    Step(1);
    for (int i = 1; i <= kDragFrames; ++i) {
        const float t = static_cast<float>(i) / kDragFrames;
        _engine.PointerMoveCanvas(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Step(1);
    }
    _engine.PointerUpCanvas(0, to);
    Step(1);
}

void Hands::Tap(engine::Vec2 at) {
    _engine.PointerDownCanvas(0, at);
    Step(1);
    _engine.PointerUpCanvas(0, at);
    Step(kTapSettleFrames);
}

bool Hands::Busy(const Grid& grid, const ShapeStorage& tray) const {
    for (const Shape* piece : tray.shapeList)
        if (piece->GetNode().ActiveSelf() && _engine.Tweens().IsTweening(piece->GetNode()))
            return true;
    for (const GridSquare* square : grid.Squares())
        if (square->IsDeactivating) return true;
    return false;
}

void Hands::WaitUntilIdle(const Grid& grid, const ShapeStorage& tray,
                          const std::function<bool()>& stop) {
    // Busy is tested before each step, so an idle board costs no frames.
    for (int i = 0; i < kMaxIdleFrames && Busy(grid, tray) && !stop(); ++i) Step(1);
}

}  // namespace tenfold::content::bot
