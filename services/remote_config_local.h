#pragma once
// The embedded remote configuration: "fetching" reads "remote_config.json" in the data folder,
// a JSON object of key -> integer or boolean. A missing file is a successful fetch that defines
// nothing, so the defaults apply; a malformed or oversized file is a failed fetch. A value whose
// type differs from its default's is rejected for that key; keys without a default are ignored.

#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>

#include "services/remote_config.h"

namespace services {

class LocalRemoteConfig final : public RemoteConfig {
public:
    /// The largest file a fetch accepts.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    /// `enabled` false makes every fetch fail, as switched-off services do.
    LocalRemoteConfig(std::filesystem::path dataDir, bool enabled, MainThreadPoster post);

    void SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults, Completion done) override;
    void FetchAsync(std::int64_t cacheLifetimeMs, Completion done) override;
    void ActivateAsync(ActivateCompletion done) override;
    RemoteConfigInfo Info() const override;
    std::optional<std::int64_t> GetInt64(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;

    /// The values file.
    std::filesystem::path FilePath() const;

    /// Takes a configuration's text as a fetch of the file would: when it passes the checks it
    /// becomes the fetched values and the answer is those values as JSON (keys without a default
    /// and values of the wrong type left out); otherwise nothing changes and the answer is empty.
    std::optional<std::string> FetchText(std::string_view text, std::string* reason);

private:
    using Values = std::map<std::string, RemoteConfigValue>;
    // The file's values checked against the defaults; empty when the fetch failed.
    std::optional<Values> ReadFile(std::string* reason) const;
    std::optional<Values> Check(std::string_view text, std::string* reason) const;
    void TakeFetched(Values values, std::int64_t now);
    std::optional<RemoteConfigValue> Lookup(const std::string& key) const;
    void Finish(std::function<void()> completion);

    std::filesystem::path _dataDir;
    bool _enabled;
    MainThreadPoster _post;
    mutable std::mutex _mutex;
    Values _defaults;
    Values _fetched;
    Values _active;
    bool _fetchedIsNew = false;
    RemoteConfigInfo _info;
};

/// The remote configuration of services that offer none: it holds nothing, every fetch fails
/// and every read is empty. Stateless; completions run at once, on the caller's thread.
class UnavailableRemoteConfig final : public RemoteConfig {
public:
    void SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults, Completion done) override;
    void FetchAsync(std::int64_t cacheLifetimeMs, Completion done) override;
    void ActivateAsync(ActivateCompletion done) override;
    RemoteConfigInfo Info() const override;
    std::optional<std::int64_t> GetInt64(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;
};

}  // namespace services
