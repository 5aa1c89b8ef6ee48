#pragma once
// The page's vibration (navigator.vibrate), never while the page is hidden.

#include "platform/haptics.h"

namespace platform {

class WebHaptics final : public Haptics {
public:
    void Pulse(HapticPulse pulse) override;
};

}  // namespace platform
