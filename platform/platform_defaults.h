#pragma once
// How a bundle's empty members get their defaults: the members every build fills alike
// (platform_bundle.cpp), then the ones each build fills with its own pieces (desktop/ and web/).

#include "platform/platform.h"

namespace platform {

/// Fills what is still empty; the clock, random, log, storage and prefs are already set.
void FillBuildDefaults(Platform& bundle);

}  // namespace platform
