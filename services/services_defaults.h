#pragma once
// The members each build fills with its own pieces (desktop/ and web/).

#include "services/services.h"

namespace services {

/// Fills what is still empty of the hosted services and in-app review, handing their
/// completions to `post`.
void FillMainThreadMembers(Services& bundle, const MainThreadPoster& post);
/// Fills HTTP if it is still empty.
void FillBuildDefaults(Services& bundle);

}  // namespace services
