// The desktop's own defaults of the services bundle: libcurl, the embedded services.

#include "platform/platform.h"
#include "services/desktop/local_services.h"
#include "services/services_defaults.h"

namespace services {

void FillBuildDefaults(Services& bundle) {
    if (!bundle.hosted) {
        // Without a main-thread queue here, completions run where they finish; the app
        // installs services wired to the engine's queue.
        LocalServicesSettings settings;
        settings.enabled = LocalServicesEnabledByEnvironment();
        settings.dataDir = platform::GetStorage().DataDir();
        bundle.hosted =
            std::make_unique<LocalServices>(settings, [](std::function<void()> task) { task(); });
    }
    if (!bundle.http) bundle.http = std::make_unique<CurlHttpClient>();
    if (!bundle.inAppReview)
        bundle.inAppReview =
            std::make_unique<DesktopInAppReview>(DesktopInAppReviewSettingsFromEnvironment(),
                                                 [](std::function<void()> task) { task(); });
}

}  // namespace services
