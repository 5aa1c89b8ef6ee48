#include <utility>

#include "platform/platform.h"
#include "platform/platform_defaults.h"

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
    if (!bundle.adRandom)
        bundle.adRandom = std::make_unique<SeededRandom>(
            ~static_cast<std::uint64_t>(bundle.clock->UtcMilliseconds()));
    // On the web this is the browser's console; a log file would grow in the player's storage.
    if (!bundle.log) bundle.log = std::make_unique<StreamLog>();
    if (!bundle.storage) bundle.storage = std::make_unique<Storage>(Storage::DefaultDataDir());
    if (!bundle.prefs) bundle.prefs = std::make_unique<Prefs>(bundle.storage->PathOf("prefs.json"));
    if (!bundle.encryptedPrefs)
        bundle.encryptedPrefs =
            std::make_unique<EncryptedPrefs>(EncryptedPrefs::InDataDir(bundle.storage->DataDir()));
    FillBuildDefaults(bundle);
    if (!bundle.haptics) bundle.haptics = std::make_unique<NoHaptics>();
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
    // The outgoing bundle may live on (kept to be installed again): its saves land first, so none
    // of them can arrive after a write of the new one.
    if (Slot() && Slot()->storage) Slot()->storage->WaitForWrites();
    return std::exchange(Slot(), std::move(bundle));
}

std::unique_ptr<Platform> MakeDefault() {
    auto bundle = std::make_unique<Platform>();
    FillDefaults(*bundle);
    return bundle;
}

}  // namespace platform
