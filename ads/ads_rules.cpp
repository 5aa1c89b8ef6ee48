#include "ads/ads_rules.h"

#include "core/game_manager.h"
#include "platform/platform.h"

namespace tenfold {

bool AdsRules::CheckRuleShowRewardVideoAds() {
    const GameData& data = GameManager::CurrentGameData();
    return !data.isHideAllAds && !data.isHideRewardAds;
}

bool AdsRules::CheckRuleRequestRewardAds() {
    const GameData& data = GameManager::CurrentGameData();
    if (data.isHideAllAds || data.isHideRewardAds) return false;
    // An interval, so on the monotonic clock: setting the device clock back must not block
    // videos for as long as it moved. 0 is "none yet".
    const std::int64_t now = platform::GetClock().MonotonicMilliseconds();
    if (lastTimeRequestRewardsAds != 0 &&
        now - lastTimeRequestRewardsAds < data.limitRequestRewardAds)
        return false;
    lastTimeRequestRewardsAds = now;
    return true;
}

}  // namespace tenfold
