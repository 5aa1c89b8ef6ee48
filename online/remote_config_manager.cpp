/*
 * Asks the platform's settings service for a fetch whenever the game record loads, and turns the
 * origin of the response into a log line. Enabling registers the response handler and the load
 * listener; disabling removes both.
 */
#include "online/remote_config_manager.h"

#include "core/game_events.h"
#include "engine/node.h"
#include "platform/platform.h"

namespace tenfold {

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() = default;

void RemoteConfigManager::OnEnable() {
    // Created on the first enable and kept through later disables, so enabling again only
    // registers the handlers anew.
    if (!_settings)
        _settings =
            std::make_unique<platform::RemoteSettings>(platform::GetServices().GetRemoteConfig());
    // The handler captures this object, so the returned token is kept for OnDisable to unregister
    // it.
    _fetchCompleted = _settings->AddFetchCompleted(
        [this](const platform::ConfigResponse& response) { ApplyRemoteSettings(response); });
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { FetchRemoteConfiguration(); });
}

void RemoteConfigManager::OnDisable() {
    _subscriptions.Clear();
    // Zero stands for no registration, which makes a second disable harmless.
    if (_settings && _fetchCompleted) _settings->RemoveFetchCompleted(_fetchCompleted);
    _fetchCompleted = 0;
}

void RemoteConfigManager::FetchRemoteConfiguration() {
    // Inactive objects send no request, even when the method is called directly.
    if (!GetNode().ActiveInHierarchy() || !_settings) return;
    _settings->FetchConfigs({}, {});
    platform::GetLog().Info("Fetched Remote Config");
}

// Looks at the origin alone; the settings themselves are not read.
void RemoteConfigManager::ApplyRemoteSettings(const platform::ConfigResponse& response) {
    platform::Log& log = platform::GetLog();
    switch (response.requestOrigin) {
        case platform::ConfigOrigin::Default:
            log.Info(
                "Default values will be returned. No settings loaded this session; using default "
                "values");
            break;
        case platform::ConfigOrigin::Cached:
            log.Info(
                "Cached values loaded. No settings loaded this session; using cached values from "
                "a previous session.");
            break;
        case platform::ConfigOrigin::Remote:
            log.Info("Remote Values changed. New settings loaded this session");
            break;
    }
}

void RemoteConfigManager::UpdateData() {}

}  // namespace tenfold
