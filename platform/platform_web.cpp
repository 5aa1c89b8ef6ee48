// The web build's own defaults of the platform bundle: the page's counterparts where the desktop
// wraps a library (fetch for libcurl, a JSON file of documents for SQLite).

#include "platform/haptics_web.h"
#include "platform/hosted_services_web.h"
#include "platform/http_client_web.h"
#include "platform/platform.h"
#include "platform/platform_defaults.h"

namespace platform {

void FillBuildDefaults(Platform& bundle) {
    if (!bundle.services) {
        WebServicesSettings settings;
        settings.dataDir = bundle.storage->DataDir();
        bundle.services =
            std::make_unique<WebServices>(settings, [](std::function<void()> task) { task(); });
    }
    if (!bundle.http) bundle.http = std::make_unique<FetchHttpClient>();
    if (!bundle.inAppReview)
        bundle.inAppReview = std::make_unique<DesktopInAppReview>(
            DesktopInAppReviewSettings{}, [](std::function<void()> task) { task(); });
    if (!bundle.haptics) bundle.haptics = std::make_unique<WebHaptics>();
}

}  // namespace platform
