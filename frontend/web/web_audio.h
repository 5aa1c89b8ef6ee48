#pragma once
// The engine's sound players in the browser: the game's own mixer and limiter (the same as on the
// desktop) fill a Web Audio processing node block by block, at the page's audio rate. The audio
// context opens and the clips are synthesised one a frame after the first frame is shown (the page
// has one thread, and a tune takes tens of milliseconds); plays asked for before their clip exists
// are held and start when it does.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/sound/mixer.h"
#include "engine/audio.h"

namespace frontend::web {

class WebAudio final : public engine::AudioBackend {
public:
    /// Opens nothing yet: the first LoadNextClip opens the page's audio context; without one
    /// every request is accepted and nothing sounds.
    WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio() override;

    /// Opens the audio context the first time, then synthesises the next clip and starts the
    /// plays held for it; false once all are there (or there is no audio).
    bool LoadNextClip();
    /// The next `count` samples of the mix, for the page's audio node.
    const float* Render(int count);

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
    void Open();
    bool _tried = false;  // the context was asked for
    bool _open = false;
    std::unique_ptr<tenfold::content::SoundMixer> _mixer;  // at the context's rate
    std::vector<float> _block;
    std::size_t _next = 0;  // clips synthesised so far
    std::unordered_set<std::string> _loaded;
    std::unordered_map<engine::PlayerId, HeldPlay> _held;
};

}  // namespace frontend::web
