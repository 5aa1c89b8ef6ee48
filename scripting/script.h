#pragma once
// Input scripts: one command per line, driving the real scenes headless at 60 frames per
// second of game time. Parsed whole before anything runs, so a bad line stops the run early.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"

namespace tenfold::scripting {

struct ScriptCommand {
    enum class Kind {
        Scene,         // scene NAME
        Wait,          // wait SECONDS
        Press,         // press X Y
        Move,          // move X Y [STEPS]
        Release,       // release
        Tap,           // tap X Y
        KeyBack,       // key back
        KeyBackspace,  // key backspace
        Type,          // type TEXT
        Background,    // background
        Foreground,    // foreground
        ClockAdd,      // clock +SECONDS
        ClockSet,      // clock YYYY-MM-DDTHH:MM:SS
        Shot,          // shot FILE.png
        Record,        // record
        Nodes,         // nodes [PATH]
        Log,           // log
        Sounds,        // sounds
        Seed,          // seed N
    };
    Kind kind;
    int line = 0;
    std::string text;  // scene name, file, path, typed text
    double x = 0, y = 0;
    double seconds = 0;
    int steps = 10;
    std::int64_t seed = 0;
    platform::DateTime when;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script is bad
};

// Bounds on what one line may ask, so no script runs for ever or moves time out of range.
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr double kMaxClockMoveSeconds = 400.0 * 24 * 3600;
inline constexpr double kMaxCoordinate = 100000;
inline constexpr std::size_t kMaxTypedBytes = 1024;
inline constexpr std::size_t kMaxShotPathBytes = 1024;

/// Parses a whole script; comments start with '#', blank lines are skipped.
ParsedScript ParseScript(std::string_view text);

/// A short, printable piece of outside text for a message: at most about 40 bytes, with
/// control, escape and non-ASCII bytes written as \xHH.
std::string QuoteForMessage(std::string_view text);

}  // namespace tenfold::scripting
