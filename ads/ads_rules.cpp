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
    const std::int64_t now = platform::GetClock().UtcMilliseconds();
    if (now - lastTimeRequestRewardsAds < data.limitRequestRewardAds) return false;
    lastTimeRequestRewardsAds = now;
    return true;
}

}  // namespace tenfold
