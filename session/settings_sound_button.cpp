/*
 * Ties the shared switch button to the record's sound flag and its toggle.
 */
#include "session/settings_sound_button.h"

#include "core/game_manager.h"

namespace tenfold {

bool SettingsSoundButton::IsOn() const {
    return GameManager::CurrentGameData().isSoundOn;
}

void SettingsSoundButton::Flip() {
    GameManager::ToggleSound();
}

}  // namespace tenfold
