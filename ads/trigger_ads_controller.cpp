/*
 * Copies the game record's isHideAllAds flag into the remove-ads switch and, while enabled, keeps
 * a pointer to itself in the remote configuration manager.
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
    // The manager outlives scenes: it may only hold this while this is active.
    if (FirebaseRemoteConfigManager::instance)
        FirebaseRemoteConfigManager::instance->triggerAdsController = this;
}

void TriggerAdsController::Unregister() {
    auto* manager = FirebaseRemoteConfigManager::instance;
    // Clears the slot only if it still holds this object, so a controller disabled late does not
    // remove one that registered after it.
    if (manager && manager->triggerAdsController == this) manager->triggerAdsController = nullptr;
}

void TriggerAdsController::TriggerAds() {
    const bool hide = GameManager::CurrentGameData().isHideAllAds;
    // Without an AdsManager the static call is used, which needs no live mediation object.
    if (AdsManager::instance)
        AdsManager::instance->RemoveAds(hide);
    else
        Advertisements::RemoveAds(hide);
}

}  // namespace tenfold
