#pragma once
// Remote configuration fetched from a URL: the same JSON object of key -> value as the local
// remote_config.json, under the same bounds, fetched through the HTTP client. The last good
// copy is kept in the data folder ("remote_config_url/remote_config.json") and serves when a
// fetch fails or is refused; values are read and checked by the local client. A download
// becomes the kept copy only once it has passed those checks and the game has applied it.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/remote_config.h"
#include "services/remote_config_local.h"

namespace services {

class UrlRemoteConfig final : public RemoteConfig {
public:
    /// Fetches through the platform's HTTP client.
    UrlRemoteConfig(std::string url, std::filesystem::path dataDir, MainThreadPoster post);

    void SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults, Completion done) override;
    /// Downloads and checks; a refused or failed download falls back to the kept copy, read as
    /// the local client reads its file; with none kept, it is a failed fetch.
    void FetchAsync(std::int64_t cacheLifetimeMs, Completion done) override;
    /// Activates; a download activated here is kept once `done` has applied it.
    void ActivateAsync(ActivateCompletion done) override;
    RemoteConfigInfo Info() const override;
    std::optional<std::int64_t> GetInt64(const std::string& key) const override;
    std::optional<bool> GetBool(const std::string& key) const override;

    /// The kept copy.
    std::filesystem::path CopyPath() const;

private:
    std::string _url;
    std::filesystem::path _copyDir;
    MainThreadPoster _post;
    std::shared_ptr<LocalRemoteConfig> _copy;  // shared with downloads under way
    // A checked download waiting to be applied before it is kept.
    struct Unkept {
        std::mutex mutex;
        std::optional<std::string> text;
    };
    std::shared_ptr<Unkept> _unkept = std::make_shared<Unkept>();
    // The last fetch failed with no copy kept.
    std::shared_ptr<std::atomic<bool>> _failed = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace services
