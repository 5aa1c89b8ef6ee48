#pragma once
// The bundle of outside-world services, installed once at start; tests install fakes.

#include <memory>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace platform {

struct Platform {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<Log> log;
    std::unique_ptr<Storage> storage;
};

/// The installed bundle. Before any Install, an embedded default (system clock, random seeded
/// from the clock, stderr log, the per-user data folder) is installed on first use.
Platform& Current();
/// Installs a bundle, returning the previous one. Members left empty get the defaults.
std::unique_ptr<Platform> Install(std::unique_ptr<Platform> bundle);
/// A bundle of the embedded defaults.
std::unique_ptr<Platform> MakeDefault();

// Short ways to reach the members.
inline Clock& GetClock() { return *Current().clock; }
inline Random& GetRandom() { return *Current().random; }
inline Log& GetLog() { return *Current().log; }
inline Storage& GetStorage() { return *Current().storage; }

}  // namespace platform
