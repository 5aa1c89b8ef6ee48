// The key and rotation economy on the real "Game" scene: the key counter, the rotation board,
// the more-rotations popup and the gain animations.

#include <functional>

#include "economy/animation_get_key_and_rotation.h"
#include "economy/get_rotation_board.h"
#include "economy/key_handler.h"
#include "economy/more_rotate_controller.h"
#include "economy/rotate_handler.h"
#include "engine/text.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

// Shared fixture: the listeners added in SetUp turn key and rotation events into one list of
// strings, so a test can check which events came and in what order. Popup events go into their own
// list, true for shown and false for hidden.
class EconomyScenario : public BoardScenario {
protected:
    void SetUp() override {
        BoardScenario::SetUp();
        // The two change events carry no amount, so a fixed tag is logged; the animation events
        // below add theirs, so a gain of 10 keys reads "+key10".
        listen.Add(GameEvents::OnKeyChange, [this] { order.push_back("keys"); });
        listen.Add(GameEvents::OnRotateChange, [this] { order.push_back("rotations"); });
        listen.Add(GameEvents::OnShowAddKeyAnimation,
                   [this](int n) { order.push_back("+key" + std::to_string(n)); });
        listen.Add(GameEvents::OnShowAddRotateAnimation,
                   [this](int n) { order.push_back("+rotate" + std::to_string(n)); });
        listen.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
    }
    // Starts the game from a record with these balances. The loop test calls it once per case and
    // looks the board up again after each call.
    void StartWith(std::int64_t keys, int rotations) {
        GameData record = Record({}, {"Shape1"});
        record.keys = keys;
        record.numberOfRotation = rotations;
        Start(record);
    }
    // Reads what the screen shows, which can lag behind the record: after a watched video the text
    // still reads "5" while the record already holds 15.
    std::string KeyText() { return h.Get("Keys/KeyText").GetComponent<engine::Text>()->text; }
    GetRotationBoard& Board() { return *h.Get("RotationBoard").GetComponent<GetRotationBoard>(); }
    MoreRotateController& More() {
        return *h.Get("MoreRotate").GetComponent<MoreRotateController>();
    }
    // Reads the saved record instead of the one in memory, so a test can tell a persisted change
    // from one that would be lost on leaving. The tests dereference the result, so a save must
    // exist by then.
    static std::optional<GameData> Stored() {
        return BinaryDataStream::Read(GameManager::gameDataKey);
    }
    std::vector<std::string> order;
    std::vector<bool> popups;
};

TEST_F(EconomyScenario, TheKeyCounterShowsTheRecordAndCreditsEachAnnouncedRewardOnce) {
    StartWith(0, 0);
    EXPECT_EQ(KeyText(), "0");
    // Raising the event is itself the credit: 0 + 6 = 6 in memory, in the save and on screen. A
    // second listener that also credited it would make 12.
    GameEvents::OnAddKey(6);
    EXPECT_EQ(GameManager::CurrentGameData().keys, 6);
    EXPECT_EQ(Stored()->keys, 6);
    EXPECT_EQ(KeyText(), "6");
    EXPECT_TRUE(order.empty());  // no further event
    bool logged = false;
    // The line may stand anywhere in the log, since others can come before or after it.
    for (const auto& line : h.Log().Lines()) logged = logged || line.text == "AAA AddKey: 6";
    EXPECT_TRUE(logged);
    GameManager::CurrentGameData().keys = 40;
    // The event brings no amount, so the counter has to fetch 40 from the record.
    GameEvents::OnKeyChange();
    EXPECT_EQ(KeyText(), "40");
}

TEST_F(EconomyScenario, TheRotationBoardShowsItsRewardAndPopsIn) {
    StartWith(0, 0);
    // Set after the start, so "x10" below shows that the board reads the reward when it opens, not
    // when the scene loads.
    GameManager::CurrentGameData().watchAdsGetKeys = 10;
    Board().OnShowGetRotationBoard();
    EXPECT_EQ(Board().numberKeysGetFromAds->text, "x10");
    EXPECT_TRUE(Board().dimBackground->ActiveSelf());
    EXPECT_EQ(popups, std::vector<bool>{true});
    // No frame has run since the call, so the popup is still at the tiny scale from which it
    // grows.
    EXPECT_NEAR(Board().getRotationPopup->transform.localScale.x, 0.01f, 1e-4f);
    h.StepSeconds(1.3);
    EXPECT_TRUE(Board().getRotationPopup->ActiveSelf());
    EXPECT_NEAR(Board().getRotationPopup->transform.localScale.x, 1, 1e-3f);
    // Hiding needs no animation time: the checks follow without a step.
    Board().OnHideGetRotationBoard();
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Board().dimBackground->ActiveSelf());
    EXPECT_FALSE(Board().getRotationPopup->ActiveSelf());
}

// Each case scripts the two ad callbacks, starts with 5 keys and looks twice: 0.9 seconds after
// the request, when a reward is saved but not yet displayed, and 10 seconds after that, when
// everything has settled. A watched video ends at 5 + 10 = 15, the other cases at 5.
TEST_F(EconomyScenario, TheRotationBoardPaysOnlyForACompletedVideoAndShowsItASecondLater) {
    const struct {
        const char* name;
        bool answers;  // the request calls back at all
        bool loaded;
        bool watched;
        bool failureShown;
        int keysPaid;
    } cases[] = {{"no ad layer answers", false, false, false, true, 0},
                 {"refused", true, false, false, true, 0},
                 {"video skipped", true, true, false, false, 0},
                 {"video watched", true, true, true, false, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the start, so events raised by the start itself would also fail the empty
        // check below.
        order.clear();
        StartWith(5, 0);
        GetRotationBoard& board = Board();
        // c refers to an element of cases, which outlives the loop body, so the captured reference
        // stays valid while the steps below run.
        board.requestRewardVideo = [&c](std::function<void(bool)> done) {
            // Dropping done without calling it leaves the board waiting, and it has to give up by
            // itself: the failure popup is expected within the 10.9 seconds stepped below.
            if (c.answers) done(c.loaded);
        };
        board.showRewardedVideo = [&c](std::function<void(bool)> done) { done(c.watched); };
        board.OnShowGetRotationBoard();
        h.StepSeconds(1.3);
        board.OnShowRewardedVideoAds();
        // In the other cases the answer arrives inside the call above, so the loading sign is
        // already gone here.
        EXPECT_EQ(board.requestAdsLoading->ActiveSelf(), !c.answers);
        h.StepSeconds(0.9);
        // Earned is saved at once, so leaving loses nothing; the counter waits a second.
        EXPECT_EQ(GameManager::CurrentGameData().keys, 5 + c.keysPaid);
        EXPECT_EQ(Stored()->keys, 5 + c.keysPaid);
        EXPECT_EQ(KeyText(), "5");
        EXPECT_TRUE(order.empty());
        h.StepSeconds(10);
        EXPECT_FALSE(board.requestAdsLoading->ActiveSelf());
        EXPECT_EQ(board.requestFailedPopup->ActiveSelf(), c.failureShown);
        // Closing depends on the video having loaded, not on its being watched: a skipped video
        // closes the popup too, without paying.
        EXPECT_EQ(board.getRotationPopup->ActiveSelf(), !c.loaded);
        EXPECT_EQ(GameManager::CurrentGameData().keys, 5 + c.keysPaid);
        EXPECT_EQ(Stored()->keys, 5 + c.keysPaid);
        EXPECT_EQ(KeyText(), std::to_string(5 + c.keysPaid));
        // The counter's change event must come before the gain animation, and neither may come
        // without a payment.
        if (c.keysPaid)
            EXPECT_EQ(order, (std::vector<std::string>{"keys", "+key10"}));
        else
            EXPECT_TRUE(order.empty());
    }
}

TEST_F(EconomyScenario, TheMoreRotationsVideoGivesExactlyTwoAndReEnablesTheButton) {
    StartWith(0, 0);
    GameData& data = GameManager::CurrentGameData();
    // These two amounts differ from the expected gain, so a payout taken from either would show up
    // as 9 or 30 instead of 2.
    data.rotatesGetFromChest = 9;
    data.watchAdsGetKeys = 30;
    auto& button = *h.Get("RotateButton").GetComponent<RotateHandler>();
    // The button must start disabled, or finding it in the Normal state later would prove nothing.
    ASSERT_EQ(button.rotateState, RotateHandler::State::Disable);
    // Captured by reference below, so changing it later alters the answer without replacing the
    // callback.
    bool watched = true;
    More().requestRewardVideo = [](std::function<void(bool)> done) { done(true); };
    More().showRewardedVideo = [&watched](std::function<void(bool)> done) { done(watched); };
    More().OnShowGetRotationBoard();
    h.StepSeconds(1.3);
    EXPECT_TRUE(More().getRotationPopup->ActiveSelf());
    // Both callbacks answer inside this call, so the payout, the save and the events are complete
    // when it returns and no step is needed.
    More().OnShowRewardedVideoAds();
    EXPECT_FALSE(More().getRotationPopup->ActiveSelf());
    EXPECT_FALSE(More().dimBackground->ActiveSelf());
    EXPECT_EQ(data.numberOfRotation, 2);
    EXPECT_EQ(Stored()->numberOfRotation, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"rotations", "+rotate2"}));
    EXPECT_EQ(button.rotateState, RotateHandler::State::Normal);
    EXPECT_EQ(button.numberOfRotation->text, "2");
    watched = false;
    // The same route with a skipped video: the balance stays at 2 instead of going to 4.
    More().OnShowRewardedVideoAds();
    EXPECT_EQ(data.numberOfRotation, 2);
}

TEST_F(EconomyScenario, AGainAnimationRisesFadesAndReturnsToWhereItStarted) {
    StartWith(0, 0);
    engine::Node& keyPanel = h.Get("AddKeyAnimation");
    engine::Node& rotatePanel = h.Get("AddRotateAnimation");
    const float restY = keyPanel.transform.localPosition.y;
    auto* text = keyPanel.FindChild("Text")->GetComponent<engine::Text>();
    GameEvents::OnShowAddRotateAnimation(2);
    EXPECT_TRUE(rotatePanel.ActiveSelf());
    // The two panels exclude each other: showing the key gain hides the rotation gain that is
    // still running.
    GameEvents::OnShowAddKeyAnimation(3);
    EXPECT_FALSE(rotatePanel.ActiveSelf());
    EXPECT_TRUE(keyPanel.ActiveSelf());
    EXPECT_EQ(text->text, "+3");
    // The text starts fully transparent and is opaque half a second later, while the panel rises.
    EXPECT_EQ(text->color.a, 0);
    h.StepSeconds(0.5);
    EXPECT_NEAR(text->color.a, 1, 1e-3f);
    const float midY = keyPanel.transform.localPosition.y;
    EXPECT_GT(midY, restY + 1);
    // A second one while the first runs remembers the raised position.
    GameEvents::OnShowAddKeyAnimation(4);
    EXPECT_EQ(text->text, "+4");
    h.StepSeconds(1.55);  // both have ended; the second ends last
    EXPECT_FALSE(keyPanel.ActiveSelf());
    // The second run has the last word, so the panel rests at midY, where that run began, and not
    // at restY.
    EXPECT_NEAR(keyPanel.transform.localPosition.y, midY, 1e-2f);
    EXPECT_EQ(AnimationGetKeyAndRotation::GetChildWithName(&keyPanel, "Missing"), nullptr);
}

}  // namespace
}  // namespace tenfold::testing
