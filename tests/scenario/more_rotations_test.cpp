// The more-rotations popup as the shipped game plays it, through taps: its video is asked for,
// then shown, and pays two rotations; with no video to be had the "no video" message shows.

#include <algorithm>
#include <memory>

#include "core/loading.h"
#include "services/ad_network_simulated.h"
#include "services/services.h"
#include "tests/scenario/core_support.h"

namespace tenfold::testing {
namespace {

constexpr const char* kOpener = "Canvas/Rotation/MoreRotateButton";
constexpr const char* kPopup = "MoreRotate/GetRotationPopup";
constexpr const char* kWatch = "MoreRotate/GetRotationPopup/WatchButton";
constexpr const char* kRing = "MoreRotate/RequestAdsFrame/Loading/Ring";
constexpr const char* kFailed = "MoreRotate/RequestAdsFrame/RequestFailed";

class MoreRotations : public CoreScenario {
protected:
    void StartGame(bool online) {
        if (!online)
            services::Current().adNetworks =
                std::make_unique<services::SimulatedAdNetworkProvider>(false);
        GameData record = PlayedRecord();
        record.numberOfRotation = 0;
        StoreRecord(record);
        Enter("Game");
        ASSERT_TRUE(WaitForServices());
        TapNode(kOpener);
        h.StepSeconds(1.3);  // the pop-in
        ASSERT_TRUE(Shown(kPopup));
        TapNode(kWatch);
        h.StepSeconds(0.3);  // the button's bounce runs the action
    }
    void TapNode(const char* path) { h.Tap(h.CentreOf(h.Get(path))); }
    bool Shown(const char* path) { return h.Get(path).ActiveInHierarchy(); }
    int Sent(const std::string& name) {
        const auto names = AnalyticsNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(MoreRotations, WatchVideoAsksForAVideoShowsItAndPaysTwoRotations) {
    StartGame(true);
    // Asking: the ring turns over the popup until the simulated network answers (0.5 s).
    ASSERT_TRUE(Shown(kRing));
    EXPECT_NE(h.Get(kRing).GetComponent<Loading>(), nullptr);
    const float before = h.Get(kRing).transform.localRotation;
    h.Step(6);
    EXPECT_NE(h.Get(kRing).transform.localRotation, before);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    h.StepSeconds(1.2);  // loaded, shown, watched
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown("MoreRotate/RequestAdsFrame"));
    EXPECT_FALSE(Shown("MoreRotate/DimBackground"));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 2);
    EXPECT_EQ(StoredRecord()->numberOfRotation, 2);
    EXPECT_EQ(Sent("number_of_request_ads"), 1);
    EXPECT_EQ(Sent("number_of_show_ads_success"), 1);
}

TEST_F(MoreRotations, NoVideoShowsTheMessageAndCountsNoShow) {
    StartGame(false);
    h.StepSeconds(1);
    EXPECT_TRUE(Shown(kFailed));
    EXPECT_FALSE(Shown(kRing));
    EXPECT_TRUE(Shown(kPopup));  // the player may close it or try again
    TapNode("MoreRotate/RequestAdsFrame/RequestFailed/OkButton");
    h.StepSeconds(0.3);
    EXPECT_FALSE(Shown("MoreRotate/RequestAdsFrame"));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    EXPECT_EQ(Sent("number_of_show_ads_success"), 0);
    EXPECT_EQ(Sent("number_of_watch_ads_to_get_rotate"), 0);
}

TEST_F(MoreRotations, ClosingThePopupWhileWaitingGivesTheRequestUp) {
    StartGame(true);
    ASSERT_TRUE(Shown(kRing));
    TapNode("MoreRotate/GetRotationPopup/CloseButton");
    h.StepSeconds(0.3);
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown("MoreRotate/RequestAdsFrame"));
    h.StepSeconds(12);  // the network's answer and the time-out both pass unseen
    EXPECT_FALSE(Shown("MoreRotate/RequestAdsFrame"));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    EXPECT_EQ(Sent("number_of_show_ads_success"), 0);
}

}  // namespace
}  // namespace tenfold::testing
