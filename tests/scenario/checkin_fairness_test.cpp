// The check-in popup tells the truth: a claim shows its keys arriving, the end of a cycle does
// not look like a reset, nothing looks claimable that is not, the countdown counts the real
// length of the day and catches up after the background, and the hand's flag is kept.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/checkin_support.h"

namespace tenfold::testing {
namespace {

class CheckinFairness : public CheckinScenario {
protected:
    static constexpr const char* kDialog = "Canvas/Checkin/CheckinDialog";
    std::string KeyCounter() {
        return h.Get(std::string(kDialog) + "/Keys/KeyText").GetComponent<engine::Text>()->text;
    }
};

// A claim shows "+N" rising into a key counter that is visible over the popup, and the counter
// holds the new total.
TEST_F(CheckinFairness, AClaimShowsItsKeysArrivingAtAVisibleCounter) {
    GameData record = ClaimedRecord(1, 3, 10);
    record.keys = 7;
    Store(record);
    SetNow(At(11, 9));
    Enter();
    OpenPopup();
    EXPECT_TRUE(h.Get(std::string(kDialog) + "/Keys").ActiveInHierarchy());
    EXPECT_EQ(KeyCounter(), "7");
    TapTile(4);  // day 4: 5 keys
    engine::Node& gain = h.Get(std::string(kDialog) + "/GainAnimations/AddKeyAnimation");
    EXPECT_TRUE(gain.ActiveInHierarchy());
    EXPECT_EQ(gain.FindChild("Text")->GetComponent<engine::Text>()->text, "+5");
    EXPECT_GT(gain.FindChild("Text")->GetComponent<engine::Text>()->color.a, 0.3f);
    EXPECT_EQ(KeyCounter(), "12");
    h.StepSeconds(1.6);
    EXPECT_FALSE(gain.ActiveSelf());
}

// Claiming day 7 ends the cycle: the rest of the day shows the finished week, not seven days to
// come, and nothing can be claimed until the next day starts a new cycle.
TEST_F(CheckinFairness, TheDaySevenClaimShowsTheFinishedWeek) {
    Store(ClaimedRecord(1, 6, 10));
    SetNow(At(11, 9));
    Enter();
    OpenPopup();
    EXPECT_EQ(Looks(), "CCCCCCA");
    TapTile(7);
    EXPECT_EQ(keyAnimations, std::vector<int>{15});
    EXPECT_EQ(Looks(), "CCCCCCC");
    EXPECT_FALSE(RedDot());
    TapTile(7);
    EXPECT_EQ(keyAnimations.size(), 1u);

    SetNow(At(12, 9));
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.Step(2);
    OpenPopup();
    EXPECT_EQ(Looks().substr(0, 1), "A");
    EXPECT_TRUE(RedDot());
}

// After the clock moved back to the date of the last claim, today's tile cannot be claimed:
// it waits as a day to come, with no red dot, until the date catches up.
TEST_F(CheckinFairness, ATileThatCannotBeClaimedNeverLooksClaimable) {
    GameData record = ClaimedRecord(1, 3, 10);
    record.curCheckinDay = 4;  // moved on to day 4 on March 11, not claimed
    record.isReceivedDailyBonusToday = false;
    record.lastCalculateCheckin = At(11, 0);
    Store(record);
    SetNow(At(10, 12));
    Enter();
    EXPECT_FALSE(RedDot());
    OpenPopup();
    EXPECT_EQ(Looks(), "CCCOOOO");
    TapTile(4);
    EXPECT_TRUE(keyAnimations.empty());

    SetNow(At(11, 12));
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.Step(2);
    EXPECT_TRUE(RedDot());
    OpenPopup();
    EXPECT_EQ(Looks(), "CCCAOOO");
}

// The countdown ends at the next local midnight of the time zone: on the day the clocks go
// forward it has 23 hours, on the day they go back 25.
TEST_F(CheckinFairness, TheCountdownCountsTheDaylightSavingDaysRealLength) {
    const char* previous = std::getenv("TZ");
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    h.Clock().SetOffset(std::nullopt);
    struct Case {
        platform::DateTime at;
        const char* first;
    };
    for (const Case& c : {Case{platform::DateTime::FromCivil(2026, 3, 29, 0, 30), "22:29:59"},
                          Case{platform::DateTime::FromCivil(2026, 10, 25, 0, 30), "24:29:59"}}) {
        SetNow(c.at);
        ASSERT_TRUE(h.Engine().LoadScene("Home"));
        h.Step(2);
        OpenPopup();
        EXPECT_EQ(FirstCountDown(), c.first) << c.at.ToIsoString();
    }
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Two hours in the background across midnight with the popup open: on return the calendar and
// the countdown catch up with the clock.
TEST_F(CheckinFairness, ReturningFromTheBackgroundCatchesUpWithTheClock) {
    Store(ClaimedRecord(1, 1, 10));
    SetNow(At(10, 23, 0));
    Enter();
    OpenPopup();
    EXPECT_EQ(Looks(), "COOOOOO");
    EXPECT_EQ(FirstCountDown(), "00:59:59");
    h.Engine().NotifyBackground(true);
    h.Step();
    h.Clock().Advance(2 * 3600 * 1000);  // the game's frames stand still meanwhile
    h.Engine().NotifyBackground(false);
    h.Step(2);
    EXPECT_EQ(Looks(), "CAOOOOO");
    EXPECT_TRUE(RedDot());
    h.StepSeconds(1.1);
    EXPECT_EQ(CountDown().substr(0, 5), "22:59");
}

// The hand's flag is saved the moment it changes: quit after the first opening, and the hand
// does not come back.
TEST_F(CheckinFairness, TheFirstTimeHandsFlagIsSavedAtOnce) {
    SetNow(At(10, 18));
    Enter();
    OpenPopup();
    EXPECT_TRUE(h.Get(std::string(kPopup) + "/Hand").ActiveSelf());
    TapNode(std::string(kPopup) + "/CloseButton");
    h.StepSeconds(0.6);
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isCheckinTutorialCompleted);

    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.Step(2);
    OpenPopup();
    EXPECT_FALSE(h.Get(std::string(kPopup) + "/Hand").ActiveSelf());
}

// Negative rewards left in the save (by a fetch before they were bounded, or a damaged file)
// take the day's default when the record is read: no "-5 key" tile, no keys taken, one line
// naming the key.
TEST_F(CheckinFairness, ANegativeSavedRewardTakesItsDefault) {
    GameData record = ClaimedRecord(1, 3, 10);
    record.keys = 7;
    record.checkinDay4 = -5;
    record.checkinType = 9;
    Store(record);
    SetNow(At(11, 9));
    Enter();
    OpenPopup();
    EXPECT_EQ(KeysText(4, "Available"), "5 keys");
    EXPECT_EQ(Looks(), "CCCAOOO") << "an unknown type is the default one";
    TapTile(4);
    EXPECT_EQ(GameManager::CurrentGameData().keys, 12);
    EXPECT_TRUE(h.Log().Contains("\"Checkin_Day4\" = -5 is out of range; using 5"));
    EXPECT_TRUE(h.Log().Contains("\"Checkin_Type\" = 9 is out of range; using 1"));
}

}  // namespace
}  // namespace tenfold::testing
