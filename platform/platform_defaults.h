#pragma once
// How a bundle's empty members get their defaults: the members every build fills alike
// (platform_bundle.cpp), then the ones each build fills with its own pieces (platform.cpp for
// the desktop, platform_web.cpp for the browser).

#include "platform/platform.h"

namespace platform {

/// Fills what is still empty; the clock, random, log, storage and prefs are already set.
void FillBuildDefaults(Platform& bundle);

}  // namespace platform
