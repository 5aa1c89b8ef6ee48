#pragma once
// What the bot and the move-log replay share to play the real Game scene headless: a platform
// bundle of their own (seeded dealing, a clock that moves with the frames) and hands that press,
// drag and tap as a player does, one 60 fps frame at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "platform/platform.h"

namespace engine {
class Engine;
}  // namespace engine

namespace tenfold {
class Grid;
class Shape;
class ShapeStorage;
}  // namespace tenfold

namespace tenfold::content::bot {

/// Installs a bundle with a SeededRandom(seed), a fake clock and `dataDir`, logging to
/// `logName` there; the previous bundle comes back when it goes.
class HeadlessPlatform {
public:
    HeadlessPlatform(std::uint64_t seed, const std::filesystem::path& dataDir,
                     const std::string& logName);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform();
    /// The game's clock, moved along with the frames.
    platform::FakeClock& Clock() const { return *_clock; }

private:
    std::unique_ptr<platform::Platform> _previous;
    platform::FakeClock* _clock = nullptr;
};

/// Pointer gestures on the real scene, with time passing on the clock as a script replaying
/// them lets it pass.
class Hands {
public:
    /// A game never needs more than this many frames of waiting in a row.
    static constexpr int kMaxIdleFrames = 240;

    /// `afterFrame`, when given, runs after every frame.
    Hands(engine::Engine& engine, platform::FakeClock& clock,
          std::function<void()> afterFrame = {});

    void Step(int frames);
    /// Presses on the piece at rest, drags the pointer to `to` and releases there.
    void Gesture(const Shape& piece, engine::Vec2 to);
    /// A press and release at `at`, then the frames a turn and the touch guard take.
    void Tap(engine::Vec2 at);
    /// Whether a tray piece is still moving or a board cell still clearing.
    bool Busy(const Grid& grid, const ShapeStorage& tray) const;
    /// Steps until nothing moves or `stop` holds, at most kMaxIdleFrames frames.
    void WaitUntilIdle(const Grid& grid, const ShapeStorage& tray,
                       const std::function<bool()>& stop);

private:
    engine::Engine& _engine;
    platform::FakeClock& _clock;
    std::function<void()> _afterFrame;
    double _clockCarry = 0;
};

}  // namespace tenfold::content::bot
