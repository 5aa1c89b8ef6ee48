// What one run of the game leaves behind is gone when the next engine starts: the bus's
// handlers, the record in use, the services flag, the ad rules' request time.

#include <gtest/gtest.h>

#include "ads/ads_rules.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "online/fire_base_init.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

TEST(GameSession, EachEngineStartsFromAFreshSession) {
    {
        support::Harness first;
        GameEvents::OnKeyChange.Add([] {});  // never removed
        FireBaseInit::firebaseReady = true;
        AdsRules::lastTimeRequestRewardsAds = 1234;
        GameManager::CurrentGameData().keys = 99;
    }
    support::Harness second;
    EXPECT_EQ(GameEvents::OnKeyChange.HandlerCount(), 0u);
    EXPECT_FALSE(FireBaseInit::firebaseReady);
    EXPECT_EQ(AdsRules::lastTimeRequestRewardsAds, 0);
    EXPECT_NE(GameManager::CurrentGameData().keys, 99);
}

}  // namespace
}  // namespace tenfold
