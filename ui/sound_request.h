#pragma once
// The request to play a named sound (name, volume, loop) that the shared widgets raise; the
// game's bus hands out the same event as GameEvents::PlaySound, which the sound manager hears.

#include <string>

#include "engine/session.h"

namespace tenfold {

using PlaySoundRequest = engine::SessionEvent<struct PlaySoundTag, const std::string&, float, bool>;

}  // namespace tenfold
