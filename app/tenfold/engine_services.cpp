#include "engine_services.h"

#include "engine/engine.h"
#include "platform/platform.h"
#include "services/desktop/local_services.h"
#include "services/in_app_review.h"
#include "services/services.h"

namespace tenfold::app {
namespace {

services::LocalServicesSettings LocalSettings() {
    services::LocalServicesSettings settings;
    settings.enabled = services::LocalServicesEnabledByEnvironment();
    settings.dataDir = platform::GetStorage().DataDir();
    return settings;
}

}  // namespace

EngineServices::EngineServices(engine::Engine& engine) {
    // The old services join their threads before the new ones exist.
    services::Current().hosted.reset();
    services::InstallMainThreadServices(engine.Poster());
}

EngineServices::~EngineServices() {
    // The old services join their threads before the new ones exist.
    services::Current().hosted.reset();
    services::Current().hosted = std::make_unique<services::LocalServices>(
        LocalSettings(), [](std::function<void()> task) { task(); });
    services::Current().inAppReview = std::make_unique<services::DesktopInAppReview>(
        services::DesktopInAppReviewSettingsFromEnvironment(),
        [](std::function<void()> task) { task(); });
}

}  // namespace tenfold::app
