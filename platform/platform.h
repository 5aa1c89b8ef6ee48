#pragma once
// The bundle of the process's basics, installed once at start; tests install fakes.

#include <memory>
#include <string_view>

#include "platform/clock.h"
#include "platform/encrypted_prefs.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace platform {

struct Platform {
    std::unique_ptr<Clock> clock;
    /// The game's deals and the board's draws: a game replays from its seed and its moves, so
    /// nothing that depends on timing or on the device may draw from it.
    std::unique_ptr<Random> random;
    /// The ad mediation's draws, apart from the deals.
    std::unique_ptr<Random> adRandom;
    std::unique_ptr<Log> log;
    std::unique_ptr<Storage> storage;
    // Both default to files in the storage's data folder.
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<EncryptedPrefs> encryptedPrefs;
    /// Vibration; none if unset (the web build's default is the page's).
    std::unique_ptr<Haptics> haptics;
};

/// The installed bundle. Before any Install, an embedded default (system clock, random seeded
/// from the clock, stderr log, the per-user data folder) is installed on first use.
Platform& Current();
/// Installs a bundle, returning the previous one. Members left empty get the defaults.
std::unique_ptr<Platform> Install(std::unique_ptr<Platform> bundle);
/// A bundle of the embedded defaults.
std::unique_ptr<Platform> MakeDefault();

// Short ways to reach the members.
inline Clock& GetClock() {
    return *Current().clock;
}
inline Random& GetRandom() {
    return *Current().random;
}
inline Random& GetAdRandom() {
    return *Current().adRandom;
}
inline Log& GetLog() {
    return *Current().log;
}
inline Storage& GetStorage() {
    return *Current().storage;
}
inline Prefs& GetPrefs() {
    return *Current().prefs;
}
inline EncryptedPrefs& GetEncryptedPrefs() {
    return *Current().encryptedPrefs;
}
inline Haptics& GetHaptics() {
    return *Current().haptics;
}
/// An error line to the installed log, whichever bundle is installed when it is written.
inline void LogError(std::string_view line) {
    GetLog().Error(line);
}

}  // namespace platform
