/*
 * Puts the game's advert calls through the rules in AdsRules, logs analytics and passes what is
 * allowed to the live Advertisements object, which Awake creates and starts. A rewarded request
 * parks its callback in OnRequestRewardMethod until RequestRewardComplete hears the answer, and
 * one failure may lead to a second attempt at the next list position. Without a mediation object,
 * availability checks report false and load requests reach no network.
 */
#include "ads/ads_manager.h"

#include <utility>

#include "ads/ads_rules.h"
#include "ads/advertisements.h"
#include "engine/node.h"
#include "online/tracking_manager.h"

namespace tenfold {
namespace {

Advertisements* Mediation() {
    return Advertisements::instance;
}

}  // namespace

void AdsManager::Awake() {
    if (!instance)
        instance = this;
    else if (instance != this)
        GetNode().Destroy();
    // Harmless to repeat: Instance returns the object that is already live, and Initialize does
    // its work once.
    Advertisements::Instance(GetEngine(), adSettingsData).Initialize();
}

void AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An empty callback is accepted too and becomes a callable that does nothing.
AdsManager::Callback AdsManager::Guarded(Callback callback) const {
    return [self = engine::HandleOf(*this), callback = std::move(callback)](bool ok) {
        if (self.Get() && callback) callback(ok);
    };
}

bool AdsManager::IsInterstitialAvailable() const {
    return Mediation() && Mediation()->IsInterstitialAvailable();
}

void AdsManager::RequestInterstitialVideo() {
    if (Mediation()) Mediation()->RequestInterstitialVideo();
}

void AdsManager::ShowInterstitial() {
    TrackingManager::LogRequestAds();
    if (!AdsRules::CanShowInterstitialAds()) return;
}

bool AdsManager::IsRewardVideoAvailable() const {
    return Mediation() && Mediation()->IsRewardVideoAvailable();
}

void AdsManager::RequestRewardVideo(Callback callback) {
    // Asking also reserves the request time, so the rule must be asked just once per request.
    if (!AdsRules::CanRequestRewardAds()) {
        if (callback) callback(false);
        return;
    }
    TrackingManager::LogRequestAds();
    OnRequestRewardMethod = std::move(callback);
    canContinueRequestOtherRewardAds =
        Mediation() &&
        Mediation()->RequestRewardVideo(engine::WhileAlive(engine::HandleOf(*this),
                                                           [](AdsManager& self, bool complete) {
                                                               self.RequestRewardComplete(complete);
                                                           }),
                                        currentAdsTypeIndex);
}

void AdsManager::RequestRewardComplete(bool complete) {
    if (complete) {
        // Emptying the field before the call lets the callback start a new request without its own
        // callback being wiped afterwards.
        Callback callback = std::exchange(OnRequestRewardMethod, nullptr);
        if (callback) callback(true);
        return;
    }
    ++currentAdsTypeIndex;
    if (canContinueRequestOtherRewardAds && Mediation()) {
        // The caller hears the second attempt's answer directly; there is no third.
        canContinueRequestOtherRewardAds =
            Mediation()->RequestRewardVideo(Guarded(OnRequestRewardMethod), currentAdsTypeIndex);
        return;
    }
    Callback callback = std::exchange(OnRequestRewardMethod, nullptr);
    if (callback) callback(false);
}

void AdsManager::ShowRewardedVideo(Callback callback) {
    if (!AdsRules::CanShowRewardVideoAds()) return;
    // Counted only for a video a network actually shows.
    if (!Mediation() || !Mediation()->ShowRewardedVideo(Guarded(std::move(callback)))) return;
    TrackingManager::LogShowAdsSuccess();
    TrackingManager::LogWatchAdsGetRotate();
}

void AdsManager::RemoveAds(bool remove) {
    Advertisements::RemoveAds(remove);
}

}  // namespace tenfold
