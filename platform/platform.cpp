// The desktop's own defaults of the platform bundle: libcurl, the embedded services.

#include "platform/platform.h"

#include "platform/local_services.h"
#include "platform/platform_defaults.h"

namespace platform {

void FillBuildDefaults(Platform& bundle) {
    if (!bundle.services) {
        // Without a main-thread queue here, completions run where they finish; the app
        // installs services wired to the engine's queue.
        LocalServicesSettings settings;
        settings.enabled = LocalServicesEnabledByEnvironment();
        settings.dataDir = bundle.storage->DataDir();
        bundle.services =
            std::make_unique<LocalServices>(settings, [](std::function<void()> task) { task(); });
    }
    if (!bundle.http) bundle.http = std::make_unique<CurlHttpClient>();
    if (!bundle.inAppReview)
        bundle.inAppReview =
            std::make_unique<DesktopInAppReview>(DesktopInAppReviewSettingsFromEnvironment(),
                                                 [](std::function<void()> task) { task(); });
}

}  // namespace platform
