#pragma once
// The engine's sound players through SDL2_mixer: the device's stream is filled by the game's own
// mixer (every player one voice, the sum through a limiter), hooked in as SDL_mixer's music. With
// no audio device everything is accepted and nothing sounds.

#include <SDL.h>
#include <SDL_mixer.h>

#include <future>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/sound/mixer.h"
#include "engine/audio.h"
#include "engine/clip.h"

namespace frontend {

class MixerAudio final : public engine::AudioBackend {
public:
    /// Opens the audio device (SDL's audio subsystem must be initialised, or this falls silent) and
    /// starts synthesising the game's clips on a worker thread.
    MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    /// False when no device could be opened: requests are ignored.
    bool HasDevice() const { return _open; }
    /// Waits for the synthesised clips. Until they are ready, plays are held and start on the first
    /// frame after (a tune asked for at start begins a few frames late, never blocking).
    void WaitForClips();
    /// Adds or replaces a clip by name.
    void AddClip(const engine::Clip& clip);

    void Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) override;
    void Stop(engine::PlayerId player) override;
    void SetVolume(engine::PlayerId player, float volume) override;
    bool IsPlaying(engine::PlayerId player) const override;
    /// Starts held plays once the clips are ready (the engine calls this every frame).
    void Advance(double seconds) override;

private:
    struct HeldPlay {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };
    // SDL_mixer's callback: the next stretch of the device's stream.
    static void Fill(void* self, Uint8* stream, int bytes);
    bool ClipsReady();
    void LoadClips();

    bool _open = false;
    std::future<std::vector<engine::Clip>> _pending;
    mutable std::mutex _lock;  // the mixer, between the game's thread and the audio callback
    tenfold::content::SoundMixer _mixer;
    std::unordered_map<engine::PlayerId, HeldPlay> _held;
};

}  // namespace frontend
