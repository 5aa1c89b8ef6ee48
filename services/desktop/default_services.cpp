// The desktop's own defaults of the services bundle: libcurl, the embedded services.

#include "platform/platform.h"
#include "services/desktop/local_services.h"
#include "services/services_defaults.h"

namespace services {

// Fills only members that are still null, so a hosted service or review object set beforehand
// stays. Both defaults receive the poster, which is why they are made here and not in
// FillBuildDefaults.
void FillMainThreadMembers(Services& bundle, const MainThreadPoster& post) {
    if (!bundle.hosted) {
        LocalServicesSettings settings;
        settings.enabled = LocalServicesEnabledByEnvironment();
        settings.dataDir = platform::GetStorage().DataDir();
        bundle.hosted = std::make_unique<LocalServices>(settings, post);
    }
    if (!bundle.inAppReview)
        bundle.inAppReview =
            std::make_unique<DesktopInAppReview>(DesktopInAppReviewSettingsFromEnvironment(), post);
}

// Needs no poster, and an HTTP client already in the bundle is kept.
void FillBuildDefaults(Services& bundle) {
    if (!bundle.http) bundle.http = std::make_unique<CurlHttpClient>();
}

}  // namespace services
