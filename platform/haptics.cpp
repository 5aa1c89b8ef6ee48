#include "platform/haptics.h"

namespace platform {

int PulseMilliseconds(HapticPulse pulse) {
    // Short enough to feel as a tap, not a buzz.
    return pulse == HapticPulse::Light ? 12 : 35;
}

}  // namespace platform
