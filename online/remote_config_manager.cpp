/*
 * Starts a settings fetch when the game record is loaded and logs the origin reported in the
 * response. Enabling creates the settings object once and registers both listeners; disabling
 * removes them but keeps the object for the next enable.
 */
#include "online/remote_config_manager.h"

#include "core/game_events.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() = default;

void RemoteConfigManager::OnEnable() {
    if (!_settings)
        _settings =
            std::make_unique<services::RemoteSettings>(services::GetHosted().GetRemoteConfig());
    // The callback captures this, so the returned handle is kept for OnDisable to remove it before
    // the component goes away.
    _fetchCompleted = _settings->AddFetchCompleted(
        [this](const services::ConfigResponse& response) { ApplyRemoteSettings(response); });
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { FetchRemoteConfiguration(); });
}

void RemoteConfigManager::OnDisable() {
    _subscriptions.Clear();
    if (_settings && _fetchCompleted) _settings->RemoveFetchCompleted(_fetchCompleted);
    // Zero means nothing is registered, so a repeated OnDisable does not remove the same handle
    // twice.
    _fetchCompleted = 0;
}

void RemoteConfigManager::FetchRemoteConfiguration() {
    if (!GetNode().ActiveInHierarchy() || !_settings) return;
    // The result is not examined here; the fetch-completed callback brings it to
    // ApplyRemoteSettings.
    _settings->FetchConfigs({}, {});
    platform::GetLog().Info("Fetched Remote Config");
}

void RemoteConfigManager::ApplyRemoteSettings(const services::ConfigResponse& response) {
    platform::Log& log = platform::GetLog();
    switch (response.requestOrigin) {
        case services::ConfigOrigin::Default:
            log.Info(
                "Default values will be returned. No settings loaded this session; using default "
                "values");
            break;
        case services::ConfigOrigin::Cached:
            log.Info(
                "Cached values loaded. No settings loaded this session; using cached values from "
                "a previous session.");
            break;
        case services::ConfigOrigin::Remote:
            log.Info("Remote Values changed. New settings loaded this session");
            break;
    }
}

void RemoteConfigManager::UpdateData() {}

}  // namespace tenfold
