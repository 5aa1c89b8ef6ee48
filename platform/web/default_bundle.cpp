// The web build's own defaults of the platform bundle: the page's vibration.

#include "platform/platform_defaults.h"
#include "platform/web/haptics.h"

namespace platform {

void FillBuildDefaults(Platform& bundle) {
    if (!bundle.haptics) bundle.haptics = std::make_unique<WebHaptics>();
}

}  // namespace platform
