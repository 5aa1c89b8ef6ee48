#include "frontend/sdl/mixer_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/platform.h"

namespace frontend {

namespace {
int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio::MixerAudio() {
    // The clips are mono 16-bit at our own rate and the game never pans, so the mixer works in
    // exactly that format (SDL converts for the device as it plays): the chunks, which hold
    // every sound whole, take a quarter of what a float stereo device format would.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 ||
        Mix_OpenAudioDevice(tenfold::content::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr,
                            /*allowed_changes=*/0) != 0) {
        platform::GetLog().Info(std::string("Audio: no device, playing silently (") +
                                SDL_GetError() + ")");
        return;
    }
    _open = true;
    _channelCount = Mix_AllocateChannels(16);
    // The tunes take a few tens of milliseconds to synthesise: not on the first frame's path.
    _pending =
        std::async(std::launch::async, [] { return tenfold::content::SynthesizeAllSounds(); });
}

MixerAudio::~MixerAudio() {
    if (!_open) return;
    if (_pending.valid()) _pending.wait();
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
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
    for (const auto& [player, play] : held) Start(player, play.clip, play.volume, play.loop);
}

void MixerAudio::AddClip(const tenfold::content::Clip& clip) {
    if (!_open || clip.samples.empty()) return;
    std::vector<std::uint8_t> wav = tenfold::content::EncodeWav(clip);
    // Mix_LoadWAV_RW converts to the device's format and copies the samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        platform::GetLog().Error("Audio: cannot load " + clip.name + ": " + Mix_GetError());
        return;
    }
    if (auto it = _chunks.find(clip.name); it != _chunks.end()) {
        for (int ch = 0; ch < _channelCount; ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
    }
    _chunks[clip.name] = chunk;
}

int MixerAudio::ChannelOf(engine::PlayerId player) {
    if (auto it = _channels.find(player); it != _channels.end()) return it->second;
    int channel = int(_channels.size());
    if (channel >= _channelCount)
        _channelCount = Mix_AllocateChannels(std::max(16, _channelCount * 2));
    _channels[player] = channel;
    return channel;
}

void MixerAudio::Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) {
    if (!_open) return;
    if (!ClipsReady()) {
        _held[player] = {std::string(clip), volume, loop};
        return;
    }
    Start(player, std::string(clip), volume, loop);
}

void MixerAudio::Start(engine::PlayerId player, const std::string& clip, float volume, bool loop) {
    auto it = _chunks.find(clip);
    int channel = ChannelOf(player);
    Mix_HaltChannel(channel);
    if (it == _chunks.end()) return;  // an unknown clip stays silent, like a missing sound
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, it->second, loop ? -1 : 0);
}

void MixerAudio::Stop(engine::PlayerId player) {
    if (!_open) return;
    _held.erase(player);
    if (auto it = _channels.find(player); it != _channels.end()) Mix_HaltChannel(it->second);
}

void MixerAudio::SetVolume(engine::PlayerId player, float volume) {
    if (!_open) return;
    if (auto it = _held.find(player); it != _held.end()) it->second.volume = volume;
    Mix_Volume(ChannelOf(player), MixVolume(volume));
}

bool MixerAudio::IsPlaying(engine::PlayerId player) const {
    if (!_open) return false;
    if (_held.contains(player)) return true;
    auto it = _channels.find(player);
    return it != _channels.end() && Mix_Playing(it->second) != 0;
}

}  // namespace frontend
