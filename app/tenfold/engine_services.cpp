/*
 * Swaps the process-wide hosted services and in-app review between two ways of finishing a
 * request: queued on a running engine, or called on the spot when there is none. The constructor's
 * hooks hold the engine by reference, so this object must be destroyed before the engine.
 * Declaring it after the engine in the same scope ensures that.
 */
#include "engine_services.h"

#include "engine/engine.h"
#include "platform/in_app_review.h"
#include "platform/local_services.h"
#include "platform/platform.h"

namespace tenfold::app {
namespace {

// Needs the platform installed first, because the data folder comes from its storage.
platform::LocalServicesSettings LocalSettings() {
    platform::LocalServicesSettings settings;
    settings.enabled = platform::LocalServicesEnabledByEnvironment();
    settings.dataDir = platform::GetStorage().DataDir();
    return settings;
}

}  // namespace

EngineServices::EngineServices(engine::Engine& engine) {
    platform::Current().services = std::make_unique<platform::LocalServices>(
        LocalSettings(), [&engine](std::function<void()> task) { engine.Post(std::move(task)); });
    platform::Current().inAppReview = std::make_unique<platform::DesktopInAppReview>(
        platform::DesktopInAppReviewSettingsFromEnvironment(),
        [&engine](std::function<void()> task) { engine.Post(std::move(task)); });
}

EngineServices::~EngineServices() {
    // The old services join their threads before the new ones exist.
    platform::Current().services.reset();
    // With no queue left, the task runs inside the hook, on whichever thread calls it.
    platform::Current().services = std::make_unique<platform::LocalServices>(
        LocalSettings(), [](std::function<void()> task) { task(); });
    platform::Current().inAppReview = std::make_unique<platform::DesktopInAppReview>(
        platform::DesktopInAppReviewSettingsFromEnvironment(),
        [](std::function<void()> task) { task(); });
}

}  // namespace tenfold::app
