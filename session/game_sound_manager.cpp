/*
 * Turns PlaySound events into playback on the scene's audio sources, found by node name, and
 * applies the record's switches. The two tunes follow the music switch and replace one another,
 * while other names follow the sound switch. currentBG remembers the tune last asked for even when
 * it is silent, which lets OnToggleMusic start it later.
 */
#include "session/game_sound_manager.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/node.h"

namespace tenfold {

void GameSoundManager::OnEnable() {
    _subscriptions.Add(GameEvents::PlaySound, [this](const std::string& name, float volume,
                                                     bool loop) { PlaySound(name, volume, loop); });
    _subscriptions.Add(GameEvents::OnToggleSound, [this] { OnToggleSound(); });
    _subscriptions.Add(GameEvents::OnToggleMusic, [this] { OnToggleMusic(); });
}

void GameSoundManager::OnDisable() {
    _subscriptions.Clear();
}

bool GameSoundManager::IsTune(const std::string& name) {
    return name == NORMAL_BG || name == NEW_BEST_BG;
}

void GameSoundManager::PlaySound(const std::string& name, float volume, bool loop) {
    // Kept before currentBG is overwritten, since the old tune has to be found and stopped below.
    const std::string previous = currentBG;
    const bool tune = IsTune(name);
    if (tune) currentBG = name;
    engine::AudioSource* player = FindAudioSourceByName(name);
    if (!player) return;
    const GameData& data = GameManager::CurrentGameData();
    bool switchOn = data.isSoundOn;
    if (tune) {
        // Stops the old tune even with music off, and also when the same tune is asked for again,
        // which then starts afresh.
        if (engine::AudioSource* old = FindAudioSourceByName(previous)) old->Stop();
        switchOn = data.isMusicOn;
    }
    // Tested after currentBG is updated: a tune refused here is the one that plays once music is
    // switched on.
    if (!switchOn) return;
    player->SetVolume(volume);
    player->loop = loop;
    player->Play();
}

engine::AudioSource* GameSoundManager::FindAudioSourceByName(const std::string& name) const {
    for (const auto* list : {&SoundAudioSources, &MusicAudioSources})
        for (engine::AudioSource* source : *list)
            if (source && source->GetNode().Name() == name) return source;
    return nullptr;
}

void GameSoundManager::OnToggleSound() {}

void GameSoundManager::OnToggleMusic() {
    if (GameManager::CurrentGameData().isMusicOn) {
        PlaySound(currentBG, MUSIC_VOLUMN, true);
    } else if (engine::AudioSource* player = FindAudioSourceByName(currentBG)) {
        player->Stop();
    }
}

}  // namespace tenfold
