/*
 * Queues play requests until their clips exist, then passes them to a mixer that the page's audio
 * node pulls samples from. LoadNextClip must be called repeatedly: the first call opens the audio
 * context, and each later one synthesises a single clip and starts the plays waiting for it. Stop,
 * SetVolume and IsPlaying consult both the held plays and the mixer, so callers see no difference
 * between them.
 */
#include "frontend/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <span>

#include "content/sound/sound_names.h"
#include "content/sound/sounds.h"
#include "engine/clip.h"
#include "platform/platform.h"

// tenfold_library.js
extern "C" {
int tenfold_audio_open(void* audio, int preferredRate);
void tenfold_audio_close();
}

// Called by the page's audio node for each block it plays.
extern "C" EMSCRIPTEN_KEEPALIVE const float* tenfold_audio_render(void* audio, int count) {
    return static_cast<frontend::web::WebAudio*>(audio)->Render(count);
}

namespace frontend::web {

WebAudio::WebAudio() = default;

void WebAudio::Open() {
    _tried = true;
    const int rate = tenfold_audio_open(this, engine::kSampleRate);
    _open = rate > 0;
    if (!_open) {
        platform::GetLog().Info("Audio: the browser offers no Web Audio, playing silently");
        _held.clear();
        return;
    }
    // The mixer takes the rate the page returned, which may differ from the preferred one.
    _mixer = std::make_unique<tenfold::content::SoundMixer>(rate);
}

WebAudio::~WebAudio() {
    if (_open) tenfold_audio_close();
}

namespace {
using tenfold::content::sounds::kEffects;
using tenfold::content::sounds::kTunes;
constexpr std::size_t kClipCount = kEffects.size() + kTunes.size();
}  // namespace

bool WebAudio::LoadNextClip() {
    if (!_tried) {
        Open();
        return _open;
    }
    if (!_open || _next >= kClipCount) return false;
    // One index runs through both tables: _next equal to kEffects.size() picks kTunes[0].
    const std::string_view name =
        _next < kEffects.size() ? kEffects[_next] : kTunes[_next - kEffects.size()];
    ++_next;
    _mixer->AddClip(tenfold::content::SynthesizeSound(name));
    _loaded.insert(std::string(name));
    for (auto it = _held.begin(); it != _held.end();) {
        if (it->second.clip == name) {
            // Copied, since the erase destroys the entry. The name is already in _loaded, so Play
            // cannot put it back into _held and disturb the iterator.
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

const float* WebAudio::Render(int count) {
    // Until the mixer exists the block stays zero, which is silence. The returned pointer holds
    // only until the next call.
    _block.resize(std::size_t(std::max(count, 0)));
    if (_mixer) _mixer->Render(std::span<float>(_block));
    return _block.data();
}

void WebAudio::Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) {
    if (_tried && !_open) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // One play is held per player, a newer one replacing it.
    if (!_open || (_next < kClipCount && !_loaded.contains(std::string(clip)))) {
        _held[player] = {std::string(clip), volume, loop};
        return;
    }
    _held.erase(player);
    _mixer->Play(player, clip, volume, loop);
}

void WebAudio::Stop(engine::PlayerId player) {
    _held.erase(player);
    if (_open) _mixer->Stop(player);
}

void WebAudio::SetVolume(engine::PlayerId player, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto it = _held.find(player); it != _held.end()) it->second.volume = volume;
    if (_open) _mixer->SetVolume(player, volume);
}

bool WebAudio::IsPlaying(engine::PlayerId player) const {
    return _held.contains(player) || (_open && _mixer->IsPlaying(player));
}

}  // namespace frontend::web
