// The platform bundle of the web build: the same members as the desktop's, with the page's own
// counterparts where the desktop wraps a library (fetch for libcurl, a JSON file of documents for
// SQLite, the IndexedDB-backed data folder for POSIX files).

#include <utility>

#include "platform/ad_network_simulated.h"
#include "platform/data_sync_web.h"
#include "platform/hosted_services_web.h"
#include "platform/http_client_web.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The one process-wide bundle (the platform's single global).
std::unique_ptr<Platform>& Slot() {
    static std::unique_ptr<Platform> slot;
    return slot;
}

void FillDefaults(Platform& bundle) {
    if (!bundle.clock) bundle.clock = std::make_unique<SystemClock>();
    if (!bundle.random)
        bundle.random = std::make_unique<SeededRandom>(
            static_cast<std::uint64_t>(bundle.clock->UtcMilliseconds()));
    // The browser's console; a log file would grow in the player's storage.
    if (!bundle.log) bundle.log = std::make_unique<StreamLog>();
    if (!bundle.storage) bundle.storage = std::make_unique<Storage>(Storage::DefaultDataDir());
    if (!bundle.prefs) bundle.prefs = std::make_unique<Prefs>(bundle.storage->PathOf("prefs.json"));
    if (!bundle.encryptedPrefs)
        bundle.encryptedPrefs =
            std::make_unique<EncryptedPrefs>(EncryptedPrefs::InDataDir(bundle.storage->DataDir()));
    if (!bundle.services) {
        WebServicesSettings settings;
        settings.dataDir = bundle.storage->DataDir();
        bundle.services =
            std::make_unique<WebServices>(settings, [](std::function<void()> task) { task(); });
    }
    if (!bundle.adNetworks) bundle.adNetworks = std::make_unique<SimulatedAdNetworkProvider>();
    if (!bundle.http) bundle.http = std::make_unique<FetchHttpClient>();
    if (!bundle.inAppReview)
        bundle.inAppReview = std::make_unique<DesktopInAppReview>(
            DesktopInAppReviewSettings{}, [](std::function<void()> task) { task(); });
}

}  // namespace

Platform& Current() {
    auto& slot = Slot();
    if (!slot) slot = MakeDefault();
    return *slot;
}

std::unique_ptr<Platform> Install(std::unique_ptr<Platform> bundle) {
    if (!bundle) bundle = std::make_unique<Platform>();
    FillDefaults(*bundle);
    return std::exchange(Slot(), std::move(bundle));
}

std::unique_ptr<Platform> MakeDefault() {
    auto bundle = std::make_unique<Platform>();
    FillDefaults(*bundle);
    return bundle;
}

}  // namespace platform
