#pragma once
// Secondary settings: asks the engine-side remote-settings service for settings whenever the
// game record is loaded and logs where they came from. No value reaches the game.

#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "services/remote_config_settings.h"

namespace tenfold {

class RemoteConfigManager final : public engine::Component {
public:
    RemoteConfigManager();
    ~RemoteConfigManager() override;

    /// Listens to the service's fetch-completed notice and to OnGameDataLoaded.
    void OnEnable() override;
    /// Stops listening to both.
    void OnDisable() override;

    /// Requests the settings while this object is active; logs "Fetched Remote Config".
    void FetchRemoteConfiguration();
    /// Logs where the settings of this session come from.
    void ApplyRemoteSettings(const services::ConfigResponse& response);
    /// Nothing to update: the game reads its record.
    void UpdateData();

private:
    std::unique_ptr<services::RemoteSettings> _settings;
    int _fetchCompleted = 0;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
