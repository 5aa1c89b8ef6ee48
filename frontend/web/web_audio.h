#pragma once
// The engine's sound players through Web Audio: every synthesised clip one buffer, every player
// one source. The clips are synthesised after the first frame is shown; plays asked for before
// they exist are held and start when they do.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio.h"

namespace frontend::web {

class WebAudio final : public engine::AudioBackend {
public:
    /// Opens the page's audio context; without one every request is accepted and nothing sounds.
    WebAudio();

    /// Synthesises and hands over every clip, then starts the held plays.
    void LoadClips();
    bool ClipsLoaded() const { return _loaded; }

    void Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) override;
    void Stop(engine::PlayerId player) override;
    void SetVolume(engine::PlayerId player, float volume) override;
    bool IsPlaying(engine::PlayerId player) const override;

private:
    struct HeldPlay {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };
    bool _open = false;
    bool _loaded = false;
    std::unordered_map<engine::PlayerId, HeldPlay> _held;
};

}  // namespace frontend::web
