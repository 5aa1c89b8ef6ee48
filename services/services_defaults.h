#pragma once
// The members each build fills with its own pieces (desktop/ and web/).

#include "services/services.h"

namespace services {

/// Fills what is still empty of the hosted services, HTTP and in-app review.
void FillBuildDefaults(Services& bundle);

}  // namespace services
