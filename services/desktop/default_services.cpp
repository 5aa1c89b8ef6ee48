// The desktop's own defaults of the services bundle: libcurl, the embedded services.

#include "platform/platform.h"
#include "services/desktop/local_services.h"
#include "services/services_defaults.h"

namespace services {

namespace {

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

}  // namespace

void FillBuildDefaults(Services& bundle) {
    // Without a main-thread queue here (tools, a run before the engine), completions run where
    // they finish; the app installs services wired to the engine's queue.
    FillMainThreadMembers(bundle, [](std::function<void()> task) { task(); });
    if (!bundle.http) bundle.http = std::make_unique<CurlHttpClient>();
}

MainThreadMembers InstallMainThreadServices(MainThreadPoster post) {
    Services& current = Current();
    MainThreadMembers previous{std::move(current.hosted), std::move(current.inAppReview)};
    FillMainThreadMembers(current, post);
    return previous;
}

}  // namespace services
