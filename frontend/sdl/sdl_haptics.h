#pragma once
// The rumble of the first haptic device SDL finds (a gamepad, a phone's motor); none without one.

#include <memory>

#include "platform/haptics.h"

namespace frontend {

/// Needs a running SDL; the result must go before SDL stops.
std::unique_ptr<platform::Haptics> OpenSdlHaptics();

}  // namespace frontend
