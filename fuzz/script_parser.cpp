// Feeds arbitrary text to the script parser: it must stop with a short, printable error or
// give commands that stay within the bounds a run relies on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scripting/script.h"

namespace {

// True when each byte lies between 0x20 and 0x7e; a tab, a newline or a UTF-8 byte such as 0xC3
// fails, and empty text passes.
bool Printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

// Traps rather than asserts, so the checks also stop the fuzzer in builds with NDEBUG.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tenfold::scripting::ScriptCommand;
    namespace s = tenfold::scripting;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const s::ParsedScript parsed = s::ParseScript(text);
    if (!parsed.error.empty()) {
        // An error and commands exclude each other: a script that fails late still gives none.
        Require(parsed.commands.empty());
        Require(parsed.error.size() < 256 && Printable(parsed.error));
        return 0;
    }
    for (const ScriptCommand& c : parsed.commands) {
        // These bounds hold whatever the kind, so fields a command doesn't use must keep values in
        // range too.
        Require(c.line >= 1);
        Require(std::isfinite(c.x) && std::abs(c.x) <= s::kMaxCoordinate);
        Require(std::isfinite(c.y) && std::abs(c.y) <= s::kMaxCoordinate);
        Require(c.steps >= 1 && c.steps <= 100000);
        if (c.kind == ScriptCommand::Kind::Wait) Require(c.seconds <= s::kMaxWaitSeconds);
        if (c.kind == ScriptCommand::Kind::ClockAdd) Require(c.seconds <= s::kMaxClockMoveSeconds);
        if (c.kind == ScriptCommand::Kind::Type)
            Require(!c.text.empty() && c.text.size() <= s::kMaxTypedBytes);
    }
    // Quoting is tried on the raw input, which may hold bytes that can't be printed.
    Require(Printable(s::QuoteForMessage(text)));
    return 0;
}
