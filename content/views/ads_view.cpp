/*
 * Connects the game's popups to the ad facade through function hooks, so those components need no
 * knowledge of AdsManager. BuildAds adds the "Ads" node, then walks the canvas tree and assigns
 * the hooks of each matching component it finds, replacing what they held. The hooks capture
 * nothing and look up the static instance on each call, so they follow a facade that appears,
 * changes or goes away later.
 */
#include "content/views/ads_view.h"

#include <functional>
#include <utility>

#include "ads/ads_manager.h"
#include "ads/advertisements.h"
#include "ads/trigger_ads_controller.h"
#include "content/ad_settings_json.h"
#include "economy/get_rotation_board.h"
#include "economy/more_rotate_controller.h"
#include "engine/node.h"
#include "session/game_over_popup.h"
#include "session/revive_manager.h"

namespace tenfold::content {
namespace {

using Callback = std::function<void(bool)>;

template <class T, class F>
void ForEach(engine::Node& node, F&& f) {
    if (T* found = node.GetComponent<T>()) f(*found);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEach<T>(node.Child(i), f);
}

// The hooks reach the facade of the moment; without one nothing is loaded.
void RequestReward(Callback done) {
    if (AdsManager::instance)
        AdsManager::instance->RequestRewardVideo(std::move(done));
    else if (done)
        done(false);
}

void ShowReward(Callback done) {
    if (AdsManager::instance) AdsManager::instance->ShowRewardedVideo(std::move(done));
}

void WireGameOver(GameOverPopup& popup) {
    popup.isInterstitialAvailable = [] {
        // The null test comes first, so a missing facade simply reads as no interstitial.
        return AdsManager::instance && AdsManager::instance->IsInterstitialAvailable();
    };
    popup.requestInterstitialVideo = [] {
        if (AdsManager::instance) AdsManager::instance->RequestInterstitialVideo();
    };
    popup.showInterstitial = [] {
        if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
    };
    popup.testConnection = [](GameOverPopup::NetworkCallback done) {
        if (Advertisements::instance)
            Advertisements::instance->TestConnection(std::move(done));
        else
            done(false);
    };
}

}  // namespace

AdsManager& BuildAds(engine::Node& canvas) {
    engine::Node& node = canvas.AddChild("Ads");
    auto& ads = node.AddComponent<AdsManager>();
    ads.adSettingsData = kAdSettingsJson;
    node.AddComponent<TriggerAdsController>();

    ForEach<GameOverPopup>(canvas, WireGameOver);
    ForEach<ReviveManager>(canvas, [](ReviveManager& revive) {
        revive.requestRewardVideo = RequestReward;
        revive.showRewardedVideo = ShowReward;
    });
    ForEach<GetRotationBoard>(canvas, [](GetRotationBoard& board) {
        board.requestRewardVideo = RequestReward;
        board.showRewardedVideo = ShowReward;
    });
    ForEach<MoreRotateController>(canvas, [](MoreRotateController& more) {
        more.requestRewardVideo = RequestReward;
        more.showRewardedVideo = ShowReward;
    });
    return ads;
}

}  // namespace tenfold::content
