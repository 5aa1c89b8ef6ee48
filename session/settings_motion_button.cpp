/*
 * Connects the switch's read and flip hooks to the stored reduce-motion setting.
 */
#include "session/settings_motion_button.h"

#include "session/reduce_motion.h"

namespace tenfold {

bool SettingsMotionButton::IsOn() const {
    return ReduceMotion();
}

void SettingsMotionButton::Flip() {
    SetReduceMotion(!ReduceMotion());
}

}  // namespace tenfold
