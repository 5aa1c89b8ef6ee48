#pragma once
// The engine's sound players through SDL2_mixer: every player gets its own mixer channel, every
// clip name one chunk. With no audio device everything is accepted and nothing sounds.

#include <SDL.h>
#include <SDL_mixer.h>

#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/sound/clip.h"
#include "engine/audio.h"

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
    void AddClip(const tenfold::content::Clip& clip);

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
    int ChannelOf(engine::PlayerId player);
    bool ClipsReady();
    void LoadClips();
    void Start(engine::PlayerId player, const std::string& clip, float volume, bool loop);

    bool _open = false;
    std::future<std::vector<tenfold::content::Clip>> _pending;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<engine::PlayerId, int> _channels;
    std::unordered_map<engine::PlayerId, HeldPlay> _held;
    int _channelCount = 0;
};

}  // namespace frontend
