#pragma once
// The sound switch of the settings dialog.

#include "session/settings_switch_button.h"

namespace tenfold {

class SettingsSoundButton final : public SettingsSwitchButton {
protected:
    /// The record's isSoundOn.
    bool IsOn() const override;
    /// GameManager::ToggleSound.
    void Flip() override;
};

}  // namespace tenfold
