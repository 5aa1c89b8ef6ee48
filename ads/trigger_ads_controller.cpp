/*
 * Copies the current record's hide-all flag into the ads layer on a game-data load or a remote
 * configuration notice. The two subscriptions are kept apart, so the remote one can be renewed
 * without touching the other.
 */
#include "ads/trigger_ads_controller.h"

#include "ads/ads_manager.h"
#include "ads/advertisements.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "online/firebase_remote_config_manager.h"

namespace tenfold {

void TriggerAdsController::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { TriggerAds(); });
    Register();
}

void TriggerAdsController::Start() {
    Register();
}

void TriggerAdsController::OnDisable() {
    _subscriptions.Clear();
    Unregister();
}

void TriggerAdsController::Register() {
    // Heard only while this is active; a later scene may hold another manager.
    if (!FirebaseRemoteConfigManager::instance) return;
    // OnEnable and Start both come through here; without the clear, one notice would run
    // TriggerAds twice.
    _remoteConfig.Clear();
    _remoteConfig.Add(FirebaseRemoteConfigManager::instance->OnRemoteConfigApplied,
                      [this] { TriggerAds(); });
}

void TriggerAdsController::Unregister() {
    _remoteConfig.Clear();
}

void TriggerAdsController::TriggerAds() {
    const bool hide = GameManager::CurrentGameData().isHideAllAds;
    // With no manager in place, the switch is set statically.
    if (AdsManager::instance)
        AdsManager::instance->RemoveAds(hide);
    else
        Advertisements::RemoveAds(hide);
}

}  // namespace tenfold
