#pragma once
// Mixes what the game's sound players play into one mono stream (at the clips' rate, or resampled
// to the device's when it has another), through the
// peak limiter, so a clear over the music never clips. The SDL audio callback and the browser's
// audio both pull from it, and tests render a whole session through it. Not thread-safe: the
// caller locks around it when playing and rendering run on different threads.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/sound/limiter.h"
#include "engine/clip.h"

namespace tenfold::content {

class SoundMixer {
public:
    using PlayerId = std::uint32_t;

    /// Output samples a second; a rate other than the clips' resamples them linearly.
    explicit SoundMixer(int outputRate = engine::kSampleRate);
    int OutputRate() const { return _outputRate; }

    /// Adds or replaces a clip by name (held as 16-bit samples, as a sound device takes them).
    void AddClip(const engine::Clip& clip);
    /// Whether a clip of that name was added.
    bool HasClip(std::string_view name) const;

    /// Starts a clip on a player from its beginning, replacing what the player played; an unknown
    /// clip leaves the player silent.
    void Play(PlayerId player, std::string_view clip, float volume, bool loop);
    void Stop(PlayerId player);
    void SetVolume(PlayerId player, float volume);
    bool IsPlaying(PlayerId player) const;

    /// Mixes the next samples of the stream.
    void Render(std::span<float> out);
    void Render(std::span<std::int16_t> out);

private:
    using Samples = std::vector<std::int16_t>;
    struct Voice {
        std::shared_ptr<const Samples> clip;  // a replaced clip plays on to its end
        std::size_t at = 0;
        double phase = 0;  // between sample `at` and the next, when resampling
        float volume = 1;
        bool loop = false;
    };
    // Adds one voice into `out` at the output rate; false once it has ended.
    bool MixResampled(Voice& v, std::span<float> out) const;

    std::unordered_map<std::string, std::shared_ptr<const Samples>> _clips;
    std::unordered_map<PlayerId, Voice> _voices;
    int _outputRate;
    PeakLimiter _limiter;
    std::vector<float> _scratch;
};

}  // namespace tenfold::content
