#pragma once
// SDL, SDL2_ttf and (optionally) the audio subsystem, started and stopped together.

#include <string>

namespace frontend {

/// The C library's heap settings for the game (the session applies them too). Threads started
/// before them each keep an arena of their own for good: call this before the first one.
void TuneHeap();
/// Gives the heap's free pages back to the system (cheap; for moments nothing is drawn).
void ReturnFreeHeap();

class SdlSession {
public:
    /// With a display: the video subsystem is started and must work. Audio is started when asked;
    /// its failure only means silence. Check Ok() and Error().
    SdlSession(bool video, bool audio);
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();

    bool Ok() const { return _ok; }
    /// Why it failed.
    const std::string& Error() const { return _error; }
    /// The audio subsystem is running.
    bool HasAudio() const { return _audio; }

private:
    bool _ok = false;
    bool _audio = false;
    bool _ttf = false;
    std::string _error;
};

}  // namespace frontend
