#pragma once
// The engine's sound players through Web Audio: every synthesised clip one buffer, every player
// one source. The clips are synthesised one a frame after the first frame is shown (the page has
// one thread, and a tune takes tens of milliseconds); plays asked for before their clip exists are
// held and start when it does.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio.h"

namespace frontend::web {

class WebAudio final : public engine::AudioBackend {
public:
    /// Opens the page's audio context; without one every request is accepted and nothing sounds.
    WebAudio();

    /// Synthesises the next clip, then starts the plays held for it; false once all are there.
    bool LoadNextClip();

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
    std::size_t _next = 0;  // clips synthesised so far
    std::unordered_set<std::string> _loaded;
    std::unordered_map<engine::PlayerId, HeldPlay> _held;
};

}  // namespace frontend::web
