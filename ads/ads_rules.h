#pragma once
// Whether the rules and the remote switches allow an advert now. A rule that passes a time test
// records the time, so asking is also reserving.

#include <cstdint>

#include "engine/session.h"

namespace tenfold {

class AdsRules {
public:
    /// Monotonic ms (platform clock) of the last allowed rewarded-video request; 0 = none yet.
    static inline engine::SessionValue<std::int64_t, struct LastTimeRequestRewardsAdsTag>
        lastTimeRequestRewardsAds;

    /// The game shows no banner.
    static bool CanShowBannerAds() { return false; }
    /// The game shows no interstitial.
    static bool CanShowInterstitialAds() { return false; }
    /// Loading interstitials is always allowed.
    static bool CanRequestInterstitialAds() { return true; }
    /// The rewarded show rule.
    static bool CanShowRewardVideoAds() { return CheckRuleShowRewardVideoAds(); }
    /// The rewarded request rule (reserves the request time when it passes).
    static bool CanRequestRewardAds() { return CheckRuleRequestRewardAds(); }

    /// True unless a remote switch hides rewarded videos.
    static bool CheckRuleShowRewardVideoAds();
    /// As the show rule, and at least limitRequestRewardAds ms since the last allowed request.
    static bool CheckRuleRequestRewardAds();
};

}  // namespace tenfold
