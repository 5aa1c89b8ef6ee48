// The desktop fills nothing of its own: its haptics come from the window's frontend.

#include "platform/platform_defaults.h"

namespace platform {

void FillBuildDefaults(Platform&) {}

}  // namespace platform
