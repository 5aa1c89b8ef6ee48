#pragma once
// Remote configuration: a table of defaults, fetched values that become active on request, and
// typed reads of the active values. Completions run on the main thread (through the poster the
// client was created with).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/hosted_services.h"

namespace services {

/// A value as registered or fetched: a 64-bit integer or a switch.
using RemoteConfigValue = std::variant<std::int64_t, bool>;

/// One row of the defaults table.
struct RemoteConfigDefault {
    std::string key;
    RemoteConfigValue value;
};

/// The outcome of the last fetch, as the client remembers it.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the last fetch failed; Invalid when it did not.
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the client knows about its fetches.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// Unix ms at which throttling ends; 0 when not throttled.
    std::int64_t throttledEndTime = 0;
    /// Unix ms of the last successful fetch; 0 before the first.
    std::int64_t fetchTime = 0;
};

/// The remote-configuration client.
class RemoteConfig {
public:
    using Completion = std::function<void(const TaskResult&)>;
    using ActivateCompletion = std::function<void(const TaskResult&, bool activated)>;
    virtual ~RemoteConfig() = default;

    /// Replaces the defaults table; `done` runs once it is in place.
    virtual void SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults, Completion done) = 0;
    /// Fetches fresh values unless the last successful fetch is younger than `cacheLifetimeMs`.
    virtual void FetchAsync(std::int64_t cacheLifetimeMs, Completion done) = 0;
    /// Makes the fetched values active; true when they were newer than the active ones.
    virtual void ActivateAsync(ActivateCompletion done) = 0;
    /// The fetch information.
    virtual RemoteConfigInfo Info() const = 0;
    /// The key's active value (else its default) as an integer; empty when there is none.
    virtual std::optional<std::int64_t> GetInt64(const std::string& key) const = 0;
    /// The key's active value (else its default) as a switch; empty when there is none.
    virtual std::optional<bool> GetBool(const std::string& key) const = 0;
};

}  // namespace services
