#pragma once
// The scene's sound player: plays named sounds on request and obeys the record's sound and music
// switches. At most one of the two tunes plays at a time.

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/event.h"

namespace tenfold {

class GameSoundManager final : public engine::Component {
public:
    static constexpr float SOUND_VOLUMN = 1.0f;
    static constexpr float MUSIC_VOLUMN = 1.0f;
    static inline const std::string NORMAL_BG = "Background";
    static inline const std::string NEW_BEST_BG = "BGNewBest";

    /// Effect players, each on a node named after its sound (set by the scene).
    std::vector<engine::AudioSource*> SoundAudioSources;
    /// Tune players, likewise.
    std::vector<engine::AudioSource*> MusicAudioSources;
    /// The current tune, whether or not it plays.
    std::string currentBG = NORMAL_BG;

    /// Listens to PlaySound and the two switches.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Plays a named sound if its switch is on; a tune replaces the previous one.
    void PlaySound(const std::string& name, float volume, bool loop);
    /// The first player whose node has that name (effects first), or null.
    engine::AudioSource* FindAudioSourceByName(const std::string& name) const;
    /// Effects read their switch on every request: nothing to do.
    void OnToggleSound();
    /// Starts or stops the current tune.
    void OnToggleMusic();

private:
    static bool IsTune(const std::string& name);
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
