#include "frontend/sdl/mixer_audio.h"

#include <chrono>
#include <span>

#include "content/sound/sounds.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/platform.h"

namespace frontend {

MixerAudio::MixerAudio() {
    // The clips are mono 16-bit at our own rate and the game never pans, so the device stream is
    // exactly that format (SDL converts for the hardware as it plays).
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 ||
        Mix_OpenAudioDevice(engine::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr,
                            /*allowed_changes=*/0) != 0) {
        platform::GetLog().Info(std::string("Audio: no device, playing silently (") +
                                SDL_GetError() + ")");
        return;
    }
    _open = true;
    // SDL_mixer's own channels stay unused: one mix with one limiter over every sound.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&MixerAudio::Fill, this);
    // The tunes take a few tens of milliseconds to synthesise: not on the first frame's path.
    _pending =
        std::async(std::launch::async, [] { return tenfold::content::SynthesizeAllSounds(); });
}

MixerAudio::~MixerAudio() {
    if (!_open) return;
    if (_pending.valid()) _pending.wait();
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
}

void MixerAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<MixerAudio*>(self);
    std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                std::size_t(bytes) / sizeof(std::int16_t));
    std::lock_guard lock(audio._lock);
    audio._mixer.Render(out);
}

void MixerAudio::WaitForClips() {
    if (_pending.valid()) LoadClips();
    Advance(0);
}

bool MixerAudio::ClipsReady() {
    if (_pending.valid() && _pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        LoadClips();
    return !_pending.valid();
}

void MixerAudio::LoadClips() {
    for (const auto& clip : _pending.get()) AddClip(clip);
#if defined(__GLIBC__)
    // The synthesis worked in floats on another thread; its arena would keep those megabytes
    // resident for good.
    malloc_trim(0);
#endif
}

void MixerAudio::Advance(double) {
    if (_held.empty() || !ClipsReady()) return;
    auto held = std::move(_held);
    _held.clear();
    for (const auto& [player, play] : held) Play(player, play.clip, play.volume, play.loop);
}

void MixerAudio::AddClip(const engine::Clip& clip) {
    if (!_open || clip.samples.empty()) return;
    std::lock_guard lock(_lock);
    _mixer.AddClip(clip);
}

void MixerAudio::Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) {
    if (!_open) return;
    if (!ClipsReady()) {
        _held[player] = {std::string(clip), volume, loop};
        return;
    }
    std::lock_guard lock(_lock);
    _mixer.Play(player, clip, volume, loop);  // an unknown clip stays silent, like a missing sound
}

void MixerAudio::Stop(engine::PlayerId player) {
    if (!_open) return;
    _held.erase(player);
    std::lock_guard lock(_lock);
    _mixer.Stop(player);
}

void MixerAudio::SetVolume(engine::PlayerId player, float volume) {
    if (!_open) return;
    if (auto it = _held.find(player); it != _held.end()) it->second.volume = volume;
    std::lock_guard lock(_lock);
    _mixer.SetVolume(player, volume);
}

bool MixerAudio::IsPlaying(engine::PlayerId player) const {
    if (!_open) return false;
    if (_held.contains(player)) return true;
    std::lock_guard lock(_lock);
    return _mixer.IsPlaying(player);
}

}  // namespace frontend
