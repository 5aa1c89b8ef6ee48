#pragma once
// Runs a parsed script against the real scenes: frames at 60 per second of game time, the fake
// clock moving with them, and the inspection commands printing to `out`.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "scripting/script.h"

namespace engine {
class Engine;
}
namespace platform {
class FakeClock;
class MemoryLog;
}  // namespace platform

namespace tenfold::scripting {

class ScriptRunner {
public:
    /// Renders the current frame to a PNG; false with a reason. Absent without SDL.
    using ShotFunction = std::function<bool(const std::filesystem::path&, std::string*)>;

    static constexpr float kFrameSeconds = 1.0f / 60;

    /// From here on `log` keeps only the lines the script has not printed yet (bounded).
    ScriptRunner(engine::Engine& engine, platform::FakeClock& clock, platform::MemoryLog& log,
                 std::ostream& out, ShotFunction shot = {});

    /// Runs every command; returns 0, or 2 with "line N: reason" in `error`.
    int Run(const ParsedScript& script, std::string* error);
    /// Steps one frame, moving the clock with it.
    void StepFrame();

private:
    std::string Execute(const ScriptCommand& c);
    void PrintNodes(const std::string& path);
    void SendPointer(int kind, engine::Vec2 at);

    engine::Engine& _engine;
    platform::FakeClock& _clock;
    platform::MemoryLog& _log;
    std::ostream& _out;
    ShotFunction _shot;
    engine::Vec2 _pointer{};
    bool _pressed = false;
    double _clockCarry = 0;  // milliseconds below one, carried between frames
    std::vector<std::string> _sounds;
    engine::Subscriptions _listening;
};

}  // namespace tenfold::scripting
