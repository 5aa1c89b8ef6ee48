// navigator.vibrate; a browser without it (desktop Safari, Firefox on a computer) stays still.
#include "platform/web/haptics.h"

#include <emscripten.h>

#include "platform/haptics.h"

namespace platform {

void WebHaptics::Pulse(HapticPulse pulse) {
    EM_ASM(
        {
            if (document.hidden || !navigator.vibrate) return;
            navigator.vibrate($0);
        },
        PulseMilliseconds(pulse));
}

}  // namespace platform
