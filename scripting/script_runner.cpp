/*
 * Executes parsed commands one at a time against the engine, ending at the first that returns a
 * reason or once the engine asks to quit. Commands that drive the scenes go through StepFrame,
 * which settles background work, moves the fake clock and then steps the engine. Clock, seed and
 * inspection commands step no frame, so they act on the state the previous command left. Sounds
 * gather in a list from construction until a command prints them.
 */
#include "scripting/script_runner.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "core/game_data_json.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "online/name_input.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "services/hosted_services.h"
#include "services/http_client.h"
#include "services/services.h"

namespace tenfold::scripting {
namespace {

constexpr int kDown = 0, kMove = 1, kUp = 2;
// Scene loads finish within a frame; this only bounds a builder that keeps failing.
constexpr int kMaxLoadFrames = 600;

// SDL hands typed text over in events of at most 31 bytes, each cut at a character's end.
constexpr std::size_t kTextEventBytes = 31;

// Backs each cut up while the byte after it is a UTF-8 continuation byte (10xxxxxx). With 30 ASCII
// letters and a two-byte character, the cut at 31 would split the character, so the pieces are 30
// and 2 bytes. The pieces are views and must not outlive `text`.
std::vector<std::string_view> TextEvents(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), kTextEventBytes);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        // Reached only when malformed text has nothing but continuation bytes to back over; a
        // zero-length piece would keep the loop running for ever.
        if (n == 0) n = std::min(text.size(), kTextEventBytes);
        pieces.push_back(text.substr(0, n));
        text.remove_prefix(n);
    }
    return pieces;
}

std::string Fixed(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << v;
    return s.str();
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, platform::FakeClock& clock,
                           platform::MemoryLog& log, std::ostream& out, ShotFunction shot)
    : _engine(engine), _clock(clock), _log(log), _out(out), _shot(std::move(shot)) {
    // `log` prints what came since the last time; nothing else needs the lines kept.
    _log.KeepOnlyUntaken();
    // The listener captures `this`, and each request becomes one line such as "click volume=1
    // loop=false".
    _listening.Add(GameEvents::PlaySound, [this](const std::string& name, float volume, bool loop) {
        std::ostringstream line;
        line << name << " volume=" << volume << " loop=" << (loop ? "true" : "false");
        _sounds.push_back(line.str());
    });
}

void ScriptRunner::StepFrame() {
    // Work handed to other threads (documents, HTTP, the dependency check) finishes and posts
    // before the frame, so its result arrives on the same frame however fast frames run.
    services::GetHosted().WaitIdle();
    services::GetHttp().WaitIdle();
    // A frame is 16.67 ms but the clock takes whole milliseconds, so the fraction is carried over:
    // three frames advance 16, 17 and 17, making 50. Dropping it would lose 40 ms every second.
    _clockCarry += 1000.0 / 60;
    const auto whole = static_cast<std::int64_t>(_clockCarry);
    _clockCarry -= static_cast<double>(whole);
    _clock.Advance(whole);
    _engine.Step(kFrameSeconds);
}

// Remembers the position, which later moves start from and a release reuses. Each event gets its
// own frame, so a tap's down and up are never dispatched together.
void ScriptRunner::SendPointer(int kind, engine::Vec2 at) {
    _pointer = at;
    if (kind == kDown) _engine.PointerDownCanvas(0, at);
    if (kind == kMove) _engine.PointerMoveCanvas(0, at);
    if (kind == kUp) _engine.PointerUpCanvas(0, at);
    StepFrame();
}

// A parse error returns before any command runs. An empty string from Execute means success;
// otherwise the command's line number is put in front of the reason.
int ScriptRunner::Run(const ParsedScript& script, std::string* error) {
    if (!script.error.empty()) {
        if (error) *error = script.error;
        return 2;
    }
    for (const auto& command : script.commands) {
        if (std::string why = Execute(command); !why.empty()) {
            if (error) *error = "line " + std::to_string(command.line) + ": " + why;
            return 2;
        }
        // Output reaches the reader after each successful command, even if a later one hangs or
        // crashes.
        _out.flush();
        // Quitting counts as success: the remaining commands are skipped and the result is 0.
        if (_engine.QuitRequested()) {
            _out << "quit\n";
            break;
        }
    }
    return 0;
}

std::string ScriptRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    const engine::Vec2 at{static_cast<float>(c.x), static_cast<float>(c.y)};
    switch (c.kind) {
        case K::Scene: {
            if (!_engine.LoadScene(c.text))
                return "no scene named \"" + QuoteForMessage(c.text) + "\"";
            // Running out of frames is not reported here; the name check below catches it, along
            // with a load that ended on another scene.
            for (int i = 0; i < kMaxLoadFrames && _engine.IsLoadPending(); ++i) StepFrame();
            if (_engine.ActiveSceneName() != c.text)
                return "scene \"" + QuoteForMessage(c.text) + "\" did not load";
            // The load frame announces the record at its end; one more frame runs every Start.
            StepFrame();
            return "";
        }
        case K::Wait: {
            // Rounds to the nearest frame, so 0.5 s is 30 frames and a recorded 0.0166666675 s is
            // exactly one.
            const auto frames = static_cast<long>(std::llround(c.seconds * 60));
            for (long i = 0; i < frames && !_engine.QuitRequested(); ++i) StepFrame();
            return "";
        }
        case K::Press:
            if (_pressed) return "the pointer is already down";
            _pressed = true;
            SendPointer(kDown, at);
            return "";
        case K::Move: {
            // Copied first because SendPointer overwrites `_pointer`. From x=0 to x=100 in 4
            // steps, the events land at 25, 50, 75 and 100, one frame each.
            const engine::Vec2 from = _pointer;
            for (int i = 1; i <= c.steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(c.steps);
                SendPointer(kMove, {from.x + (at.x - from.x) * t, from.y + (at.y - from.y) * t});
            }
            return "";
        }
        case K::Release:
            if (!_pressed) return "the pointer is not down";
            _pressed = false;
            SendPointer(kUp, _pointer);
            return "";
        case K::Tap:
            if (_pressed) return "the pointer is already down";
            SendPointer(kDown, at);
            SendPointer(kUp, at);
            return "";
        case K::KeyBack:
            _engine.PressBack();
            StepFrame();
            return "";
        case K::KeyBackspace:
        case K::Type:
            // The window hands keys to a field only while one is open for typing.
            if (!NameInputActive(_engine)) return "no text field is open for typing";
            // All pieces go in before the single frame step below, matching the one frame the
            // recorder counts per typing command.
            if (c.kind == K::KeyBackspace)
                NameInputBackspace(_engine);
            else
                for (std::string_view piece : TextEvents(c.text)) NameInputText(_engine, piece);
            StepFrame();
            return "";
        case K::Background:
        case K::Foreground:
            _engine.NotifyBackground(c.kind == K::Background);
            StepFrame();
            return "";
        case K::ClockAdd:
            // Only the clock jumps: "clock +1.5" adds 1500 ms, and the scenes meet the new time at
            // their next frame.
            _clock.Advance(static_cast<std::int64_t>(std::llround(c.seconds * 1000)));
            return "";
        case K::ClockSet:
            _clock.SetLocal(c.when);
            return "";
        case K::Shot: {
            // Calling an empty std::function would throw, so its absence becomes an ordinary
            // script error.
            if (!_shot) return "screenshots need the SDL build";
            std::string why;
            if (!_shot(c.text, &why)) return "shot failed: " + why;
            return "";
        }
        case K::Record:
            _out << GameDataToJson(GameManager::CurrentGameData());
            return "";
        case K::Nodes:
            // An unknown path is an error, while a node that exists but is hidden prints nothing
            // and succeeds.
            if (!c.text.empty() && !_engine.Find(c.text))
                return "no node \"" + QuoteForMessage(c.text) + "\"";
            PrintNodes(c.text);
            return "";
        case K::Log:
            for (const auto& line : _log.TakeNew())
                _out << (line.error ? "error: " : "") << platform::EscapeForLog(line.text) << '\n';
            return "";
        case K::Sounds:
            for (const auto& s : _sounds) _out << s << '\n';
            _sounds.clear();
            return "";
        case K::Seed:
            // Affects only numbers drawn from now on, so a seed meant to cover a scene's start
            // must come before its scene command.
            platform::Current().random =
                std::make_unique<platform::SeededRandom>(static_cast<std::uint64_t>(c.seed));
            return "";
    }
    return "unknown command";
}

void ScriptRunner::PrintNodes(const std::string& path) {
    // One line per shown node: indent, name, world position, size, turn, sprite or text.
    // A node under a hidden ancestor is not on screen, whatever its own flag says.
    auto print = [this](auto& self, const engine::Node& node, int depth) -> void {
        // Returning here drops the whole subtree, which is how children of a hidden node stay out
        // of the listing.
        if (!node.ActiveSelf()) return;
        const engine::Vec3 p = node.WorldPosition();
        _out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.Name() << " ("
             << Fixed(p.x) << ", " << Fixed(p.y) << ") " << Fixed(node.transform.size.x) << "x"
             << Fixed(node.transform.size.y);
        // A turned node says so, so a turning ring can be told from a still one.
        if (const float turn = node.WorldRotation(); std::abs(turn) >= 0.05f)
            _out << " rotation=" << Fixed(turn);
        if (auto* image = node.GetComponent<engine::Image>(); image && image->Enabled())
            _out << " sprite=" << (image->sprite.empty() ? "-" : image->sprite);
        if (auto* text = node.GetComponent<engine::Text>(); text && text->Enabled())
            _out << " text=\"" << text->text << "\"";
        _out << '\n';
        for (size_t i = 0; i < node.ChildCount(); ++i) self(self, node.Child(i), depth + 1);
    };
    if (!path.empty()) {
        const engine::Node* node = _engine.Find(path);
        // `print` checks only a node's own flag, so a listing that starts below the root must
        // check the ancestors first.
        if (node && node->ActiveInHierarchy()) print(print, *node, 0);
        return;
    }
    _engine.ForEachRoot([&](const engine::Node& root) { print(print, root, 0); });
}

}  // namespace tenfold::scripting
