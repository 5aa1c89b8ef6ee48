#pragma once
// The engine-side remote-settings service: asks the remote configuration for settings and tells
// its listeners where the settings of this session come from. It never activates anything, so
// the values the game applies stay the remote configuration component's business.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/remote_config.h"

namespace services {

/// Where the settings of a completed request come from.
enum class ConfigOrigin { Default, Cached, Remote };

/// What a completed request reports.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    TaskResult::State status = TaskResult::State::Completed;
};

/// Attributes sent with a request (user or app); the local client ignores them.
using ConfigAttributes = std::map<std::string, std::string>;

class RemoteSettings {
public:
    using Handler = std::function<void(const ConfigResponse&)>;
    /// How long settings from an earlier request are good for.
    static constexpr std::int64_t kCacheLifetimeMs = 12LL * 60 * 60 * 1000;

    /// Works over the given client, which must outlive it.
    explicit RemoteSettings(RemoteConfig& client);
    ~RemoteSettings();
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    /// Adds a fetch-completed listener; returns an id for removal.
    int AddFetchCompleted(Handler handler);
    /// Removes a listener.
    void RemoveFetchCompleted(int id);
    /// Requests the settings; the listeners hear the outcome on the main thread.
    void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app);

private:
    // Shared with pending requests, which may finish after this service is gone.
    struct State {
        std::vector<std::pair<int, Handler>> handlers;
        int nextId = 1;
        bool hadRemote = false;
        bool alive = true;
    };
    RemoteConfig& _client;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace services
