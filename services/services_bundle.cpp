#include <functional>
#include <utility>

#include "services/ad_network_simulated.h"
#include "services/services.h"
#include "services/services_defaults.h"

namespace services {
namespace {

// The one process-wide bundle of services, beside the platform's.
std::unique_ptr<Services>& Slot() {
    static std::unique_ptr<Services> slot;
    return slot;
}

void FillDefaults(Services& bundle) {
    if (!bundle.adNetworks) bundle.adNetworks = std::make_unique<SimulatedAdNetworkProvider>();
    // Without a main-thread queue here (tools, a run before the engine), completions run where
    // they finish; the app installs services wired to the engine's queue.
    FillMainThreadMembers(bundle, [](std::function<void()> task) { task(); });
    FillBuildDefaults(bundle);
}

}  // namespace

Services& Current() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<Services>();
        FillDefaults(*slot);
    }
    return *slot;
}

MainThreadMembers InstallMainThreadServices(MainThreadPoster post) {
    Services& current = Current();
    MainThreadMembers previous{std::move(current.hosted), std::move(current.inAppReview)};
    FillMainThreadMembers(current, post);
    return previous;
}

void RestoreMainThreadServices(MainThreadMembers previous) {
    Services& current = Current();
    // The outgoing services join their threads before the earlier ones are back.
    current.hosted.reset();
    current.inAppReview.reset();
    current.hosted = std::move(previous.hosted);
    current.inAppReview = std::move(previous.inAppReview);
    FillDefaults(current);
}

std::unique_ptr<Services> Install(std::unique_ptr<Services> bundle) {
    if (!bundle) bundle = std::make_unique<Services>();
    FillDefaults(*bundle);
    return std::exchange(Slot(), std::move(bundle));
}

}  // namespace services
