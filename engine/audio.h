#pragma once
// Sound players. An AudioSource is a named player on a node; the frontend's AudioBackend plays
// the clips. HeadlessAudio records every request for tests and the script runner.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"

namespace engine {

/// Identifies one player towards the backend.
using PlayerId = std::uint32_t;

/// Implemented by the frontend (SDL mixer) and by HeadlessAudio.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts a clip on a player from the beginning, replacing what it played.
    virtual void Play(PlayerId player, std::string_view clip, float volume, bool loop) = 0;
    /// Stops a player.
    virtual void Stop(PlayerId player) = 0;
    /// Changes a playing player's volume.
    virtual void SetVolume(PlayerId player, float volume) = 0;
    /// Whether the player is still sounding.
    virtual bool IsPlaying(PlayerId player) const = 0;
    /// Advances playback time (headless); real backends ignore it.
    virtual void Advance(double seconds) { (void)seconds; }
};

/// One request seen by HeadlessAudio.
struct AudioRequest {
    enum class Kind { Play, Stop } kind = Kind::Play;
    PlayerId player = 0;
    std::string clip;
    float volume = 1;
    bool loop = false;
};

/// Plays nothing and records everything. A one-shot clip counts as playing for its length
/// (SetClipLength; 1 s when unknown); a looping clip until stopped.
class HeadlessAudio final : public AudioBackend {
public:
    void Play(PlayerId player, std::string_view clip, float volume, bool loop) override;
    void Stop(PlayerId player) override;
    void SetVolume(PlayerId player, float volume) override;
    bool IsPlaying(PlayerId player) const override;
    void Advance(double seconds) override;

    /// Sets a clip's length in seconds.
    void SetClipLength(std::string clip, double seconds) { _lengths[std::move(clip)] = seconds; }
    /// Every request so far.
    const std::vector<AudioRequest>& Requests() const { return _requests; }
    /// Names of the clips started so far, in order.
    std::vector<std::string> PlayedClips() const;
    /// Names of the clips sounding now, sorted.
    std::vector<std::string> PlayingClips() const;
    /// Forgets the recorded requests (playing state is kept).
    void ClearRequests() { _requests.clear(); }

private:
    struct Voice {
        std::string clip;
        double remaining = 0;
        bool loop = false;
    };
    std::vector<AudioRequest> _requests;
    std::unordered_map<PlayerId, Voice> _voices;
    std::unordered_map<std::string, double> _lengths;
};

/// A named sound player on a node.
class AudioSource : public Component {
public:
    /// Clip name.
    std::string clip;
    float volume = 1;
    bool loop = false;

    /// Starts the clip from the beginning (again if it plays).
    void Play();
    /// Stops it.
    void Stop();
    /// Whether it is sounding.
    bool IsPlaying() const;
    /// Sets the volume, also of a playing clip.
    void SetVolume(float v);
    /// The id the backend sees.
    PlayerId Id() const { return _id; }

    /// A hidden or disabled player falls silent.
    void OnDisable() override { Stop(); }

private:
    PlayerId EnsureId();
    PlayerId _id = 0;
};

}  // namespace engine
