/*
 * Sums one voice per player into a mono block, which the limiter then holds under its ceiling.
 * Clips are stored by name as 16-bit samples; a voice shares ownership of its samples and keeps a
 * read position that carries over from one block to the next. A one-shot voice is removed when its
 * clip ends, and IsPlaying simply reports whether the voice still exists.
 */
#include "content/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace tenfold::content {

SoundMixer::SoundMixer(int outputRate) : _outputRate(outputRate), _limiter(outputRate) {}

void SoundMixer::AddClip(const engine::Clip& clip) {
    auto samples = std::make_shared<Samples>(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), samples->begin(), [](float v) {
        return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    _clips[clip.name] = std::move(samples);
}

bool SoundMixer::HasClip(std::string_view name) const {
    return _clips.contains(std::string(name));
}

void SoundMixer::Play(PlayerId player, std::string_view clip, float volume, bool loop) {
    _voices.erase(player);
    auto it = _clips.find(std::string(clip));
    // An empty clip must not become a voice: a looping one would keep Render spinning without ever
    // filling a sample.
    if (it == _clips.end() || it->second->empty()) return;
    _voices[player] = {it->second, 0, 0.0, std::clamp(volume, 0.0f, 1.0f), loop};
}

void SoundMixer::Stop(PlayerId player) {
    _voices.erase(player);
}

void SoundMixer::SetVolume(PlayerId player, float volume) {
    if (auto it = _voices.find(player); it != _voices.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SoundMixer::IsPlaying(PlayerId player) const {
    return _voices.contains(player);
}

bool SoundMixer::MixResampled(Voice& v, std::span<float> out) const {
    const Samples& s = *v.clip;
    const double step = double(engine::kSampleRate) / _outputRate;
    const float gain = v.volume / 32767.0f;
    for (float& o : out) {
        // Past the last sample a loop blends into its first one, while a one-shot blends toward
        // zero. At 48000 Hz output the step is 44100 / 48000 = 0.91875 clip samples.
        const std::size_t next = v.at + 1 < s.size() ? v.at + 1 : (v.loop ? 0 : v.at);
        const float a = s[v.at], b = next == v.at ? 0.0f : s[next];
        o += (a + (b - a) * float(v.phase)) * gain;
        v.phase += step;
        for (; v.phase >= 1; v.phase -= 1)
            if (++v.at == s.size()) {
                if (!v.loop) return false;
                v.at = 0;
            }
    }
    return true;
}

void SoundMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        if (_outputRate != engine::kSampleRate) {
            it = MixResampled(v, out) ? std::next(it) : _voices.erase(it);
            continue;
        }
        const Samples& s = *v.clip;
        const float gain = v.volume / 32767.0f;
        for (std::size_t i = 0; i < out.size();) {
            // Stops at the nearer of block end and clip end, so a short loop can wrap several
            // times in one block.
            const std::size_t n = std::min(out.size() - i, s.size() - v.at);
            for (std::size_t k = 0; k < n; ++k) out[i + k] += float(s[v.at + k]) * gain;
            i += n;
            v.at += n;
            if (v.at < s.size()) continue;
            if (!v.loop) break;
            v.at = 0;
        }
        it = v.at >= s.size() && !v.loop ? _voices.erase(it) : std::next(it);
    }
    // Runs even without voices, so samples still in the limiter's delay line come out.
    _limiter.Process(out);
}

void SoundMixer::Render(std::span<std::int16_t> out) {
    if (_scratch.size() < out.size()) _scratch.resize(out.size());
    std::span<float> mix(_scratch.data(), out.size());
    Render(mix);
    // The ceiling of 0.891 gives at most 29195, so the conversion cannot overflow 16 bits.
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [](float v) { return std::int16_t(std::lround(v * 32767.0f)); });
}

}  // namespace tenfold::content
