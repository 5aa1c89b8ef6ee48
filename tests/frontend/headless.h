#pragma once
// SDL drivers that need no display and no sound card, chosen before SDL starts.

#include <cstdlib>

namespace frontend::testing {

/// Selects SDL's dummy video and audio drivers for this process.
inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace frontend::testing
