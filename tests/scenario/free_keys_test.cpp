// The FREE KEYS board as the shipped game plays it, through taps: its video is asked for, then
// shown, and pays its keys exactly once, saved the moment it is earned; a request closed,
// answered late, tapped twice or outlived by its time-out shows no video and pays nothing.

#include <algorithm>
#include <memory>
#include <string>

#include "core/loading.h"
#include "economy/get_rotation_board.h"
#include "engine/text.h"
#include "services/ad_network_simulated.h"
#include "services/services.h"
#include "tests/scenario/core_support.h"

namespace tenfold::testing {
namespace {

class FreeKeys : public CoreScenario {
protected:
    static constexpr std::int64_t kKeysBefore = 5;
    static constexpr std::int64_t kKeysPaid = 10;  // the record's watchAdsGetKeys
    // The board's popup, and the frame over it while a video is asked for.
    static constexpr const char* kPopup = "RotationBoard/GetRotationPopup";
    static constexpr const char* kWatch = "RotationBoard/GetRotationPopup/WatchButton";
    static constexpr const char* kFrame = "RotationBoard/RequestAdsFrame";
    static constexpr const char* kRing = "RotationBoard/RequestAdsFrame/Loading/Ring";
    static constexpr const char* kFailed = "RotationBoard/RequestAdsFrame/RequestFailed";

    /// Enters "Game" with five keys and opens the board; offline, every request fails.
    void OpenBoard(bool online = true) {
        if (!online)
            services::Current().adNetworks =
                std::make_unique<services::SimulatedAdNetworkProvider>(false);
        GameData record = PlayedRecord();
        record.keys = kKeysBefore;
        StoreRecord(record);
        Enter("Game");
        ASSERT_TRUE(WaitForServices());
        // No pause between requests, so a later request reaches the network.
        GameManager::CurrentGameData().limitRequestRewardAds = 0;
        ASSERT_EQ(GameManager::CurrentGameData().watchAdsGetKeys, kKeysPaid);
        TapNode("Keys/GetKeysButton");
        h.StepSeconds(1.3);  // the pop-in
        ASSERT_TRUE(Shown(kPopup));
        ASSERT_EQ(Text("RotationBoard/GetRotationPopup/Amount"), "x10");
    }
    /// Taps a button and lets its bounce run the action.
    void Press(const char* button) {
        TapNode(button);
        h.StepSeconds(0.3);
    }
    void Watch() { Press(kWatch); }
    /// Opens the board online and taps its watch button: the video is being asked for.
    void StartWaiting() {
        OpenBoard();
        Watch();
        ASSERT_TRUE(Shown(kRing));
    }
    void Ok() { Press("RotationBoard/RequestAdsFrame/RequestFailed/OkButton"); }
    void TapNode(const char* path) { h.Tap(h.CentreOf(h.Get(path))); }
    bool Shown(const char* path) { return h.Get(path).ActiveInHierarchy(); }
    std::string Text(const char* path) { return h.Get(path).GetComponent<engine::Text>()->text; }
    std::int64_t Keys() { return GameManager::CurrentGameData().keys; }
    std::int64_t StoredKeys() {
        const auto stored = StoredRecord();
        return stored ? stored->keys : -1;
    }
    int Sent(const std::string& name) {
        const auto names = AnalyticsNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    /// Nothing was shown or paid, and the board is closed or shows no ring.
    void ExpectNothingPaid() {
        EXPECT_EQ(Keys(), kKeysBefore);
        EXPECT_EQ(StoredKeys(), kKeysBefore);
        EXPECT_EQ(Text("Keys/KeyText"), "5");
        EXPECT_EQ(Sent("number_of_show_ads_success"), 0);
        EXPECT_EQ(Sent("number_of_watch_ads_to_get_rotate"), 0);
    }
};

TEST_F(FreeKeys, WatchVideoAsksForAVideoShowsItAndPaysItsKeysOnce) {
    OpenBoard();
    Watch();
    // Asking: the ring turns over the board until the simulated network answers (0.5 s).
    ASSERT_TRUE(Shown(kRing));
    EXPECT_NE(h.Get(kRing).GetComponent<Loading>(), nullptr);
    const float before = h.Get(kRing).transform.localRotation;
    h.Step(6);
    EXPECT_NE(h.Get(kRing).transform.localRotation, before);
    EXPECT_EQ(Keys(), kKeysBefore);
    h.StepSeconds(1);  // loaded, shown, watched
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown(kFrame));
    EXPECT_FALSE(Shown("RotationBoard/DimBackground"));
    // Earned is saved at once; the counter and the "+10" follow a second later.
    EXPECT_EQ(Keys(), kKeysBefore + kKeysPaid);
    EXPECT_EQ(StoredKeys(), kKeysBefore + kKeysPaid);
    EXPECT_EQ(Text("Keys/KeyText"), "5");
    h.StepSeconds(1.2);
    EXPECT_EQ(Text("Keys/KeyText"), "15");
    EXPECT_TRUE(Shown("AddKeyAnimation"));
    EXPECT_EQ(Text("AddKeyAnimation/Text"), "+10");
    h.StepSeconds(12);  // no second payment, nothing left over from the time-out
    EXPECT_EQ(Keys(), kKeysBefore + kKeysPaid);
    EXPECT_EQ(StoredKeys(), kKeysBefore + kKeysPaid);
    EXPECT_EQ(Text("Keys/KeyText"), "15");
    EXPECT_FALSE(Shown(kFrame));
    EXPECT_EQ(Sent("number_of_request_ads"), 1);
    EXPECT_EQ(Sent("number_of_show_ads_success"), 1);
}

TEST_F(FreeKeys, KeysEarnedAreKeptWhenThePlayerQuitsBeforeTheCounterMoves) {
    OpenBoard();
    Watch();
    h.StepSeconds(1.1);  // watched; the counter has not moved yet
    ASSERT_EQ(Text("Keys/KeyText"), "5");
    h.Engine().PressBack();
    h.Step();
    ASSERT_TRUE(h.Engine().QuitRequested());
    EXPECT_EQ(StoredKeys(), kKeysBefore + kKeysPaid);
}

TEST_F(FreeKeys, NoVideoShowsTheMessageAndCountsNoShow) {
    OpenBoard(false);
    Watch();
    h.StepSeconds(1);
    EXPECT_TRUE(Shown(kFailed));
    EXPECT_FALSE(Shown(kRing));
    EXPECT_TRUE(Shown(kPopup));  // the player may close it or try again
    Ok();
    EXPECT_FALSE(Shown(kFrame));
    ExpectNothingPaid();
}

TEST_F(FreeKeys, ClosingTheBoardWhileWaitingGivesTheRequestUp) {
    StartWaiting();
    Press("RotationBoard/GetRotationPopup/CloseButton");
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown(kFrame));
    EXPECT_FALSE(Shown("RotationBoard/DimBackground"));
    h.StepSeconds(12);  // the network's answer and the time-out both pass unseen
    EXPECT_FALSE(Shown(kFrame));
    ExpectNothingPaid();
}

TEST_F(FreeKeys, AnAnswerAfterTheTimeOutShowsNoVideo) {
    OpenBoard();
    // Shorter than the simulated network's 0.5 s, so its answer comes late.
    h.Get("RotationBoard").GetComponent<GetRotationBoard>()->timeout = 0.2f;
    Watch();
    h.StepSeconds(0.2);
    EXPECT_TRUE(Shown(kFailed));
    h.StepSeconds(2);  // the network has answered by now
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_TRUE(Shown(kFailed));
    ExpectNothingPaid();
}

TEST_F(FreeKeys, ASecondTapWhileWaitingAsksForNothingMoreAndPaysOnce) {
    StartWaiting();
    // The part of the button the waiting frame leaves uncovered.
    const engine::Vec2 watch = h.CentreOf(h.Get(kWatch));
    h.Tap({watch.x, watch.y - 50});
    h.StepSeconds(0.3);
    EXPECT_TRUE(Shown(kRing));
    EXPECT_FALSE(Shown(kFailed));
    h.StepSeconds(3);
    EXPECT_EQ(Sent("number_of_request_ads"), 1);
    EXPECT_EQ(Keys(), kKeysBefore + kKeysPaid);
    EXPECT_EQ(StoredKeys(), kKeysBefore + kKeysPaid);
}

TEST_F(FreeKeys, AnEarlierRequestsTimeOutDoesNotAnswerALaterOne) {
    OpenBoard(false);
    // Each of the two networks fails one request; past them no answer comes at all.
    for (int failed = 0; failed < 2; ++failed) {
        Watch();
        h.StepSeconds(1);
        ASSERT_TRUE(Shown(kFailed)) << failed;
        Ok();
    }
    h.StepSeconds(8);
    Watch();
    ASSERT_TRUE(Shown(kRing));
    h.StepSeconds(1);  // the second request's ten seconds are over
    EXPECT_TRUE(Shown(kRing));
    EXPECT_FALSE(Shown(kFailed));
    h.StepSeconds(9.5);  // this request's own
    EXPECT_FALSE(Shown(kRing));
    EXPECT_TRUE(Shown(kFailed));
    ExpectNothingPaid();
}

}  // namespace
}  // namespace tenfold::testing
