#pragma once
// Records a session as a script that replays it: the seed, the start time and scene, and every
// pointer and key event at the frame the engine dispatched it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/date_time.h"

namespace tenfold::scripting {

class SessionRecorder {
public:
    /// Starts writing to `file`; check Ok(). The engine must outlive the recorder.
    SessionRecorder(engine::Engine& engine, const std::filesystem::path& file, std::uint64_t seed,
                    const platform::DateTime& localStart, const std::string& startScene);
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder();

    bool Ok() const { return _file != nullptr; }
    /// The window handed typed text to the open field; it takes effect with the next frame.
    void OnTyped(std::string_view utf8);
    /// The window handed a backspace to the open field.
    void OnBackspace();
    const std::string& Error() const { return _error; }

private:
    void OnInput(const engine::Engine::InputEvent& event, std::uint64_t frame);
    // Writes the waits that bring a replay to just before `frame`.
    void CatchUp(std::uint64_t frame);
    void Line(const std::string& text);

    engine::Engine& _engine;
    std::FILE* _file = nullptr;
    std::string _error;
    // The frame a replay has reached after the commands written so far.
    std::uint64_t _replayFrame = 0;
};

}  // namespace tenfold::scripting
