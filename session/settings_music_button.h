#pragma once
// The music switch of the settings dialog.

#include "session/settings_switch_button.h"

namespace tenfold {

class SettingsMusicButton final : public SettingsSwitchButton {
protected:
    /// The record's isMusicOn.
    bool IsOn() const override;
    /// GameManager::ToggleMusic.
    void Flip() override;
};

}  // namespace tenfold
