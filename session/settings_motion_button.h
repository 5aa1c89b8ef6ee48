#pragma once
// The "Reduce motion" switch of the settings dialog: on, a clear neither shakes the board nor
// throws sparks.

#include "session/settings_switch_button.h"

namespace tenfold {

class SettingsMotionButton final : public SettingsSwitchButton {
protected:
    /// The stored setting.
    bool IsOn() const override;
    /// Flips and stores it.
    void Flip() override;
};

}  // namespace tenfold
