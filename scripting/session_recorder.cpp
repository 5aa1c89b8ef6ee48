#include "scripting/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scripting/script_runner.h"

namespace tenfold::scripting {
namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string Point(engine::Vec2 p) {
    // Canvas units to a hundredth: replays land on the same cells and pieces.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", p.x, p.y);
    return text;
}

}  // namespace

SessionRecorder::SessionRecorder(engine::Engine& engine, const std::filesystem::path& file,
                                 std::uint64_t seed, const platform::DateTime& localStart,
                                 const std::string& startScene)
    : _engine(engine) {
    _file = std::fopen(file.c_str(), "w");
    if (!_file) {
        _error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return;
    }
    char start[32];
    std::snprintf(start, sizeof start, "%04d-%02d-%02dT%02d:%02d:%02d", localStart.Year(),
                  localStart.Month(), localStart.Day(), localStart.Hour(), localStart.Minute(),
                  localStart.Second());
    Line("# tenfold session recording; replay with: tenfold --headless --script FILE");
    Line("seed " + std::to_string(seed));
    Line(std::string("clock ") + start);
    Line("scene " + startScene);
    // A replay's scene command ends after the load frame and one more.
    _replayFrame = _engine.FrameCount() + 2;
    _engine.SetInputObserver(
        [this](const engine::Engine::InputEvent& e, std::uint64_t frame) { OnInput(e, frame); });
}

SessionRecorder::~SessionRecorder() {
    if (!_file) return;
    _engine.SetInputObserver({});
    std::fclose(_file);
}

void SessionRecorder::Line(const std::string& text) {
    std::fputs(text.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);  // a crash keeps everything up to the last event
}

void SessionRecorder::CatchUp(std::uint64_t frame) {
    // Each replayed event command steps the frame it is dispatched in.
    // A long idle spell becomes several waits, each within what a script may wait at once.
    // One frame short of the bound, so float rounding of the seconds stays inside it.
    constexpr auto kMaxWaitFrames = static_cast<std::uint64_t>(kMaxWaitSeconds * 60) - 1;
    while (frame > _replayFrame + 1) {
        const std::uint64_t gap = std::min(frame - 1 - _replayFrame, kMaxWaitFrames);
        Line("wait " + Number(static_cast<double>(gap) * ScriptRunner::kFrameSeconds) +
             "  # t=" + Number(_engine.UnscaledTime()));
        _replayFrame += gap;
    }
}

void SessionRecorder::OnTyped(std::string_view utf8) {
    if (!_file) return;
    std::string text;
    for (const char c : utf8) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '#')
            text += "\\#";
        else if (c == ' ')
            text += "\\s";  // blanks at the ends would be trimmed
        else if (static_cast<unsigned char>(c) >= 0x20)
            text += c;
    }
    if (text.empty()) return;
    CatchUp(_engine.FrameCount() + 1);
    Line("type " + text);
    ++_replayFrame;
}

void SessionRecorder::OnBackspace() {
    if (!_file) return;
    CatchUp(_engine.FrameCount() + 1);
    Line("key backspace");
    ++_replayFrame;
}

void SessionRecorder::OnInput(const engine::Engine::InputEvent& e, std::uint64_t frame) {
    using Kind = engine::Engine::InputEvent::Kind;
    CatchUp(frame);
    switch (e.kind) {
        case Kind::Down:
            Line("press " + Point(e.canvas));
            break;
        case Kind::Move:
            Line("move " + Point(e.canvas) + " 1");
            break;
        case Kind::Up:
            Line("release");
            break;
        case Kind::Back:
            Line("key back");
            break;
        case Kind::Pause:
            Line("background");
            break;
        case Kind::Resume:
            Line("foreground");
            break;
    }
    ++_replayFrame;
}

}  // namespace tenfold::scripting
