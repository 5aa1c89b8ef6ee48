// The web build's own defaults of the services bundle: the page's counterparts where the
// desktop wraps a library (fetch for libcurl, a JSON file of documents for SQLite).

#include "platform/platform.h"
#include "services/services_defaults.h"
#include "services/web/hosted_services.h"
#include "services/web/http_client.h"

namespace services {

void FillMainThreadMembers(Services& bundle, const MainThreadPoster& post) {
    if (!bundle.hosted) {
        WebServicesSettings settings;
        settings.dataDir = platform::GetStorage().DataDir();
        bundle.hosted = std::make_unique<WebServices>(settings, post);
    }
    if (!bundle.inAppReview)
        bundle.inAppReview =
            std::make_unique<DesktopInAppReview>(DesktopInAppReviewSettings{}, post);
}

void FillBuildDefaults(Services& bundle) {
    if (!bundle.http) bundle.http = std::make_unique<FetchHttpClient>();
}

}  // namespace services
