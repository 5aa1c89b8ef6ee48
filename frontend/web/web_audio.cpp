/*
 * Plays the engine's sounds through the page's audio functions, synthesising the clips one by one
 * instead of all up front. Each LoadNextClip call hands over one clip until none is left; a Play
 * whose clip is not there yet is held under its player and started when the clip arrives. Stop and
 * SetVolume therefore act on held requests too. If audio could not be opened, Play does nothing.
 */
#include "frontend/web/web_audio.h"

#include <algorithm>

#include "content/sound/clip.h"
#include "content/sound/sound_names.h"
#include "platform/platform.h"

// tenfold_library.js
extern "C" {
int tenfold_audio_open();
void tenfold_audio_add_clip(const char* name, const float* samples, int count, int rate);
int tenfold_audio_play(unsigned player, const char* clip, float volume, int loop);
void tenfold_audio_stop(unsigned player);
void tenfold_audio_set_volume(unsigned player, float volume);
int tenfold_audio_is_playing(unsigned player);
}

namespace frontend::web {

WebAudio::WebAudio() {
    _open = tenfold_audio_open() > 0;
    if (!_open) platform::GetLog().Info("Audio: the browser offers no Web Audio, playing silently");
}

namespace {
using tenfold::content::sounds::kEffects;
using tenfold::content::sounds::kTunes;
constexpr std::size_t kClipCount = kEffects.size() + kTunes.size();
}  // namespace

bool WebAudio::LoadNextClip() {
    if (!_open || _next >= kClipCount) return false;
    const std::string_view name =
        _next < kEffects.size() ? kEffects[_next] : kTunes[_next - kEffects.size()];
    ++_next;
    const tenfold::content::Clip clip = tenfold::content::SynthesizeSound(name);
    tenfold_audio_add_clip(clip.name.c_str(), clip.samples.data(), int(clip.samples.size()),
                           clip.sampleRate);
    _loaded.insert(std::string(name));
    for (auto it = _held.begin(); it != _held.end();) {
        if (it->second.clip == name) {
            // Copied and erased before the call, because Play erases the player's entry itself and
            // would leave `it` dangling. The name is already in _loaded, so Play starts the clip
            // instead of holding it again.
            const auto [player, play] = *it;
            it = _held.erase(it);
            Play(player, play.clip, play.volume, play.loop);
        } else {
            ++it;
        }
    }
    if (_next == kClipCount) _held.clear();  // names no clip has: nothing to wait for
    return true;
}

void WebAudio::Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) {
    if (!_open) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Only the newest request of a player is held. Once loading is over, unknown names go straight
    // to the page, since no later clip could release them.
    if (_next < kClipCount && !_loaded.contains(std::string(clip))) {
        _held[player] = {std::string(clip), volume, loop};
        return;
    }
    _held.erase(player);
    tenfold_audio_play(player, std::string(clip).c_str(), volume, loop ? 1 : 0);
}

void WebAudio::Stop(engine::PlayerId player) {
    // Otherwise a clip arriving later would start a player that was already stopped.
    _held.erase(player);
    if (_open) tenfold_audio_stop(player);
}

void WebAudio::SetVolume(engine::PlayerId player, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto it = _held.find(player); it != _held.end()) it->second.volume = volume;
    if (_open) tenfold_audio_set_volume(player, volume);
}

bool WebAudio::IsPlaying(engine::PlayerId player) const {
    // A held request counts as playing, although nothing sounds yet.
    return _held.contains(player) || (_open && tenfold_audio_is_playing(player) != 0);
}

}  // namespace frontend::web
