// The check-in popup in a running "Home" scene: first start, claims, the red dot, the countdown
// and local midnight, and a clock set back behind the last claim.

#include <vector>

#include "tests/scenario/checkin_support.h"

namespace tenfold::testing {
namespace {

// No record is stored beforehand, so the scene starts from a default one: day 1 is on offer and
// the tutorial hand is still due. The events gathered by the fixture show what was announced, and
// Stored() shows what reached the save.
TEST_F(CheckinScenario, FirstStartOffersDayOneAndPaysItOnce) {
    SetNow(At(10, 18));
    Enter();
    EXPECT_TRUE(RedDot());
    EXPECT_FALSE(h.Get("Canvas/Checkin/CheckinDialog").ActiveSelf());

    OpenPopup();
    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_EQ(Looks(), "AOOOOOO");
    EXPECT_EQ(KeysText(1, "Available"), "1 key");
    EXPECT_EQ(KeysText(2, "Coming"), "3 keys");
    EXPECT_EQ(KeysText(7, "Complete"), "15 keys");
    // The first opening points the hand at today's tile.
    engine::Node& hand = h.Get(std::string(kPopup) + "/Hand");
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_FLOAT_EQ(hand.transform.localPosition.x, -220.5f);
    EXPECT_FLOAT_EQ(hand.transform.localPosition.y, 323.6f);
    // The flag is set by opening the popup; no tile has been tapped yet.
    EXPECT_TRUE(GameManager::CurrentGameData().isCheckinTutorialCompleted);

    TapTile(1);
    EXPECT_EQ(GameManager::CurrentGameData().keys, 1);
    EXPECT_EQ(keyAnimations, std::vector<int>{1});
    EXPECT_EQ(keyChanges, 1);
    EXPECT_EQ(Looks(), "COOOOOO");
    EXPECT_FALSE(RedDot());
    EXPECT_FALSE(hand.ActiveSelf());
    // At 18:00 six hours are left, and the first text comes one second later: 05:59:59.
    EXPECT_EQ(FirstCountDown(), "05:59:59");

    // A second tap on the claimed tile must change neither the key total nor the list of
    // animations.
    TapTile(1);
    EXPECT_EQ(GameManager::CurrentGameData().keys, 1);
    EXPECT_EQ(keyAnimations.size(), 1u);
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keys, 1);
    EXPECT_TRUE(stored->isReceivedDailyBonusToday);
    // The claim is dated with the midnight that began the day, not with the 18:00 at which it was
    // made.
    EXPECT_EQ(stored->lastCheckinDay, At(10, 0));

    TapNode(std::string(kPopup) + "/CloseButton");
    h.StepSeconds(0.6);
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.Get("Canvas/Checkin/CheckinDialog").ActiveSelf());
}

// Day 2 was claimed on March 9, so on March 10 day 3 is available. The record has the tutorial
// flag set, which keeps the hand hidden.
TEST_F(CheckinScenario, HandShowsOnlyTheFirstTime) {
    GameData record = ClaimedRecord(1, 2, 9);
    Store(record);
    SetNow(At(10, 9));
    Enter();
    OpenPopup();
    EXPECT_FALSE(h.Get(std::string(kPopup) + "/Hand").ActiveSelf());
    EXPECT_EQ(Looks(), "CCAOOOO");
}

struct LookCase {
    const char* name;
    int type;
    int openOn;  // March day; day 3 was claimed on March 10
    const char* looks;
    bool redDot;
};

class CheckinLooks : public CheckinScenario, public ::testing::WithParamInterface<LookCase> {};

// All cases start from the same claim, day 3 on March 10, and differ in type and opening day. With
// type 2 on March 12, March 11 was missed: day 4 shows M and day 5 is available, "CCCMAOO". Type 1
// on the same date starts over at day 1.
TEST_P(CheckinLooks, ShowTheCalendarOfTheDay) {
    const LookCase& c = GetParam();
    Store(ClaimedRecord(c.type, 3, 10));
    SetNow(At(c.openOn, 11));
    Enter();
    EXPECT_EQ(RedDot(), c.redDot);
    OpenPopup();
    EXPECT_EQ(Looks(), c.looks);
}

INSTANTIATE_TEST_SUITE_P(
    Checkin, CheckinLooks,
    ::testing::Values(LookCase{"SameDay", 1, 10, "CCCOOOO", false},
                      LookCase{"Type1NextDay", 1, 11, "CCCAOOO", true},
                      LookCase{"Type1MissedDayRestarts", 1, 12, "AOOOOOO", true},
                      LookCase{"Type2MissedDaySkips", 2, 12, "CCCMAOO", true},
                      LookCase{"Type2TwoMissedDaysRestart", 2, 13, "AOOOOOO", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountDownCase {
    const char* name;
    int hour, minute, second;
    const char* first;
};

class CheckinCountDown : public CheckinScenario,
                         public ::testing::WithParamInterface<CountDownCase> {};

// The first text is the time left to midnight less the second before the first tick. From 23:15:30
// there are 44 minutes 30 seconds left, so it reads 00:44:29.
TEST_P(CheckinCountDown, CountsToTheNextLocalMidnight) {
    const CountDownCase& c = GetParam();
    SetNow(At(10, c.hour, c.minute, c.second));
    Enter();
    OpenPopup();
    EXPECT_EQ(FirstCountDown(), c.first);
}

INSTANTIATE_TEST_SUITE_P(Checkin, CheckinCountDown,
                         ::testing::Values(CountDownCase{"Morning", 0, 0, 10, "23:59:49"},
                                           CountDownCase{"Evening", 18, 0, 0, "05:59:59"},
                                           CountDownCase{"LateNight", 23, 15, 30, "00:44:29"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckinScenario, LocalMidnightOpensTheNextDayWhileThePopupIsOpen) {
    // 23:59:50 local is 04:59:50 UTC, so a calendar that turned at UTC midnight would miss the
    // change expected below.
    h.Clock().SetOffset(-300);  // local time five hours behind UTC
    Store(ClaimedRecord(1, 3, 10));
    SetNow(At(10, 23, 59, 50));
    Enter();
    OpenPopup();
    EXPECT_EQ(Looks(), "CCCOOOO");
    h.StepSeconds(8);  // 23:59:58.6
    EXPECT_EQ(Looks(), "CCCOOOO");
    EXPECT_FALSE(RedDot());
    // Three more seconds lead to about 00:00:01.6.
    h.StepSeconds(3);  // past midnight: the countdown's end updates the calendar
    EXPECT_EQ(Looks(), "CCCAOOO");
    EXPECT_TRUE(RedDot());
    h.StepSeconds(1.2);
    // The seconds depend on when the last tick fell, so hours and minutes alone are compared.
    EXPECT_EQ(CountDown().substr(0, 5), "23:59");

    TapTile(4);
    EXPECT_EQ(keyAnimations, std::vector<int>{5});
    EXPECT_EQ(GameManager::CurrentGameData().lastCheckinDay, At(11, 0));
}

// On March 5 the last claim, March 10, lies in the future. The calendar must neither advance nor
// restart, and both saved dates must stay as they were, or a later return to the right date would
// be judged from a wrong start.
TEST_F(CheckinScenario, ClockSetBackBehindTheLastClaimChangesNothing) {
    const GameData record = ClaimedRecord(1, 3, 10);
    Store(record);
    SetNow(At(5, 12));
    Enter();
    EXPECT_FALSE(RedDot());
    OpenPopup();
    EXPECT_EQ(Looks(), "CCCOOOO");
    TapTile(3);
    EXPECT_TRUE(keyAnimations.empty());
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keys, record.keys);
    EXPECT_EQ(stored->curCheckinDay, 3);
    EXPECT_EQ(stored->lastCheckinDay, At(10, 0));
    EXPECT_EQ(stored->lastCalculateCheckin, At(10, 0));

    // Once the date is the day after the claim, the calendar moves on as usual.
    SetNow(At(11, 9));
    // Loading the scene again makes the game look at the record with the new date: March 11
    // follows the claim of March 10, so day 3 becomes day 4.
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.Step();
    EXPECT_TRUE(RedDot());
    EXPECT_EQ(GameManager::CurrentGameData().curCheckinDay, 4);
}

}  // namespace
}  // namespace tenfold::testing
