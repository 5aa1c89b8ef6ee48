/*
 * Ties the shared switch button to the record's music flag and its toggle.
 */
#include "session/settings_music_button.h"

#include "core/game_manager.h"

namespace tenfold {

bool SettingsMusicButton::IsOn() const {
    return GameManager::CurrentGameData().isMusicOn;
}

void SettingsMusicButton::Flip() {
    GameManager::ToggleMusic();
}

}  // namespace tenfold
