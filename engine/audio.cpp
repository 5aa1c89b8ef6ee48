/*
 * Provides a backend that simulates playback by bookkeeping, and the node-side player that drives
 * whichever backend the engine holds. A source takes its id from the engine on first play and uses
 * it for later calls. The headless backend logs requests separately from its voices, and Advance
 * removes one-shot voices as their time runs out.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {

void HeadlessAudio::Play(PlayerId player, std::string_view clip, float volume, bool loop) {
    _requests.push_back({AudioRequest::Kind::Play, player, std::string(clip), volume, loop});
    // A clip without a set length lasts 1 s; assigning the voice replaces what the player had.
    const auto it = _lengths.find(std::string(clip));
    _voices[player] = {std::string(clip), it == _lengths.end() ? 1.0 : it->second, loop};
}

void HeadlessAudio::Stop(PlayerId player) {
    std::string clip;
    if (auto it = _voices.find(player); it != _voices.end()) {
        clip = it->second.clip;
        _voices.erase(it);
    }
    // A stop on a silent player is recorded too, with an empty clip name.
    _requests.push_back({AudioRequest::Kind::Stop, player, clip, 0, false});
}

void HeadlessAudio::SetVolume(PlayerId, float) {}

bool HeadlessAudio::IsPlaying(PlayerId player) const {
    return _voices.count(player) != 0;
}

void HeadlessAudio::Advance(double seconds) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        // The loop test comes first, so looping voices lose no time. A 1 s one-shot is dropped
        // after two advances of 0.5 s.
        if (!it->second.loop && (it->second.remaining -= seconds) <= 0)
            it = _voices.erase(it);
        else
            ++it;
    }
}

std::vector<std::string> HeadlessAudio::PlayedClips() const {
    std::vector<std::string> out;
    for (const AudioRequest& r : _requests)
        if (r.kind == AudioRequest::Kind::Play) out.push_back(r.clip);
    return out;
}

std::vector<std::string> HeadlessAudio::PlayingClips() const {
    std::vector<std::string> out;
    for (const auto& [id, voice] : _voices) out.push_back(voice.clip);
    // The voice map has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

PlayerId AudioSource::EnsureId() {
    // Zero means no id yet, so a source that has not played takes none.
    if (_id == 0) _id = GetEngine().NewPlayerId();
    return _id;
}

void AudioSource::Play() {
    // A player on a hidden node stays silent, as a disabled sound player would.
    if (!IsActiveAndEnabled()) return;
    GetEngine().Audio().Play(EnsureId(), clip, volume, loop);
}

void AudioSource::Stop() {
    // Asks first, so stopping a silent source sends the backend no request.
    if (_id != 0 && GetEngine().Audio().IsPlaying(_id)) GetEngine().Audio().Stop(_id);
}

bool AudioSource::IsPlaying() const {
    return _id != 0 && GetEngine().Audio().IsPlaying(_id);
}

void AudioSource::SetVolume(float v) {
    // Kept even when silent, so the next Play uses it.
    volume = v;
    if (IsPlaying()) GetEngine().Audio().SetVolume(_id, v);
}

}  // namespace engine
