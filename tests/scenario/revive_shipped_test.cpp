// The revive as the shipped game plays it: the built-in ad settings, the simulated ad network
// and its connectivity answer, no hook replaced. Offline is the simulated network switched off.

#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

class ShippedRevive : public GameOverScenario {
protected:
    /// A crowded game ended past the minimum time in the scene, then the banner's 2.5 s.
    void EndGame() {
        EndAfter(Crowded(), 31);
        h.StepSeconds(2.6);
    }
    static constexpr const char* kWatch = "GameOverView/ReviveOffer/Panel/WatchButton";
};

TEST_F(ShippedRevive, TheSimulatedNetworkIsOnlineSoTheOfferIsMadeAndItsVideoPays) {
    EndGame();
    EXPECT_TRUE(h.Log().Contains("Network: True"));
    ASSERT_TRUE(OfferShown());
    h.StepSeconds(0.8);               // the pop-in, then the countdown
    h.Random().QueueInts({0, 0, 2});  // colour 0; rows; rows 2 to 4
    TapNode(kWatch);
    EXPECT_FALSE(Shown("GameOverView/ReviveDim"));  // went with the offer
    EXPECT_TRUE(Shown("GameOverView/RequestAdsLoading"));
    // The simulated network loads in 0.5 s and plays for 0.5 s; the board clears 1 s later.
    h.StepSeconds(2.2);
    EXPECT_TRUE(h.Log().Contains("WatchRewardedVideoComplete: True"));
    EXPECT_FALSE(Shown("GameOverView/RequestFailedPopup"));
    EXPECT_EQ(Count("Eat1"), 1);
    const std::vector<bool>& status = GameManager::CurrentGameData().gridStatus;
    for (int i = 20; i < 50; ++i) EXPECT_FALSE(status[i]) << i;
    EXPECT_EQ(reviveEnds, 0);
    EXPECT_FALSE(ResultShown());
}

TEST_F(ShippedRevive, OfflineTheGameEndsForGoodAndAVideoCannotBeHad) {
    GoOffline();
    EndGame();
    EXPECT_TRUE(h.Log().Contains("Network: False"));
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(reviveEnds, 0);  // ended directly, not through the offer
    h.StepSeconds(1.5);
    EXPECT_TRUE(ResultShown());
}

struct SwitchCase {
    const char* value;  // null: not set
    bool online;
};

TEST(NetworkSwitch, OnlyAnExplicitOfflineSettingTakesTheNetworkAway) {
    const SwitchCase cases[] = {{nullptr, true}, {"offline", false}, {"off", false},
                                {"0", false},    {"online", true},   {"", true}};
    for (const SwitchCase& c : cases) {
        if (c.value)
            ::setenv("TENFOLD_NETWORK", c.value, 1);
        else
            ::unsetenv("TENFOLD_NETWORK");
        EXPECT_EQ(services::NetworkOnlineByEnvironment(), c.online) << (c.value ? c.value : "-");
        EXPECT_EQ(services::SimulatedAdNetworkProvider().Reachable(), c.online);
    }
    ::unsetenv("TENFOLD_NETWORK");
}

}  // namespace
}  // namespace tenfold::testing
