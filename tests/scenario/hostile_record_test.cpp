// Well-formed saves holding values at the ends of their ranges: the game starts, plays a few
// awards, pays the daily gift, claims the check-in and opens a case without hanging, wrapping a
// counter into its opposite or any undefined arithmetic (the sanitizer build runs this table).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "tests/support/harness.h"

namespace tenfold::testing {
namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// A case changes an otherwise ordinary record through make, and check then judges what the visit
// left in storage, on top of the limits tested for every case.
struct HostileCase {
    const char* name;
    std::function<void(GameData&)> make;
    std::function<void(const GameData&)> check;  // the record after the whole visit
};

class HostileRecord : public ::testing::TestWithParam<HostileCase> {
protected:
    HostileRecord() : h(content::RegisterScenes) {}
    void TapNode(std::string_view path, double wait) {
        h.Tap(h.CentreOf(h.Get(path)));
        h.StepSeconds(wait);
    }
    support::Harness h;
};

TEST_P(HostileRecord, PlaysThroughWithoutWrappingOrHanging) {
    const HostileCase& c = GetParam();
    GameData record;
    // Tutorials are marked done so that the visit can go straight to the awards and the buttons.
    record.isTutorialDone = true;
    record.isCheckinTutorialCompleted = true;
    // The daily gift is due at the first entry into the game.
    record.lastReward = h.Clock().LocalNow().AddDays(-2);
    record.isReceived = true;
    // Runs after the defaults so that a case can override them or build on them, as the check-in
    // case does with lastReward.
    c.make(record);
    // The record has to be in storage before the boot, since the game loads it from there.
    ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));

    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(1.0);
    // The awards add up to 780. A score 10 below the top passes it with the first 30 and must stay
    // there through the other two.
    for (int points : {30, 500, 250}) GameEvents::GetScore(points);
    h.StepSeconds(4.0);

    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.StepSeconds(0.5);
    TapNode("Canvas/Checkin/CheckinButton", 0.8);
    // Tapping all seven days in turn claims whatever is due without the test having to know which
    // day that is.
    for (int day = 1; day <= 7; ++day)
        TapNode("Canvas/Checkin/CheckinDialog/CheckinPopup/Day" + std::to_string(day), 0.1);
    TapNode("Canvas/Checkin/CheckinDialog/CheckinPopup/CloseButton", 0.8);
    // The case comes after the gifts. Keys that start at the top must therefore stay there while
    // gifts are added, and then drop by the price of one case, 25.
    TapNode("Canvas/HomeCase/HomeCaseButton", 4.0);

    // Reads the save again instead of the live data, so the checks also cover what was written.
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_GE(stored->level, 1);
    EXPECT_GE(stored->progressThreshold, 1);
    c.check(*stored);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, HostileRecord,
    ::testing::Values(
        HostileCase{"ScoreAtTheTop",
                    [](GameData& d) {
                        d.currentScore = kMax64 - 10;
                        d.highScore = kMax64 - 10;
                    },
                    [](const GameData& d) {
                        EXPECT_EQ(d.currentScore, kMax64);
                        EXPECT_EQ(d.highScore, kMax64);
                    }},
        HostileCase{"ScoreAtTheTopTinyThreshold",
                    [](GameData& d) {
                        d.currentScore = kMax64;
                        // With one point per level at first, a score of about 9.2 quintillion
                        // would keep a loop that climbs level by level busy practically for ever.
                        // The case must finish and still show a level above 1.
                        d.progressThreshold = 1;
                    },
                    [](const GameData& d) {
                        EXPECT_EQ(d.currentScore, kMax64);
                        EXPECT_GT(d.level, 1);
                    }},
        HostileCase{"ScoreAtTheBottom",
                    [](GameData& d) {
                        // The whole 780 must arrive here: there is ample room above the bottom, so
                        // nothing may be cut off or reset to zero.
                        d.currentScore = kMin64;
                        d.highScore = kMin64;
                    },
                    [](const GameData& d) { EXPECT_EQ(d.currentScore, kMin64 + 780); }},
        HostileCase{"KeysAtTheTop", [](GameData& d) { d.keys = kMax64; },
                    [](const GameData& d) { EXPECT_EQ(d.keys, kMax64 - 25) << "one case"; }},
        HostileCase{"KeysAtTheBottom", [](GameData& d) { d.keys = kMin64; },
                    [](const GameData& d) {
                        // Still negative means the additions did not flip the sign; above the
                        // bottom means they were not lost.
                        EXPECT_LT(d.keys, 0);
                        EXPECT_GT(d.keys, kMin64) << "the gifts were added";
                    }},
        HostileCase{"RotationsAtTheTop",
                    [](GameData& d) {
                        d.numberOfRotation = kMax32;
                        // Enough for a case at 25 keys, so its five rotations really are added to
                        // a full counter, which must stay at the top.
                        d.keys = 100;
                    },
                    [](const GameData& d) { EXPECT_EQ(d.numberOfRotation, kMax32); }},
        HostileCase{"RotationsAtTheBottom",
                    [](GameData& d) {
                        d.numberOfRotation = kMin32;
                        d.keys = 100;
                    },
                    // Read as none, then the case's five.
                    [](const GameData& d) { EXPECT_EQ(d.numberOfRotation, 5); }},
        HostileCase{"LevelAtTheTop",
                    [](GameData& d) {
                        // One more level would wrap to a negative number, which the shared check
                        // for a level of at least 1 would catch.
                        d.level = kMax32;
                        d.highestLevel = kMax32;
                    },
                    [](const GameData& d) { EXPECT_EQ(d.highestLevel, kMax32); }},
        HostileCase{"CheckinDayAtTheTop",
                    [](GameData& d) {
                        d.checkinType = 2;
                        d.curCheckinDay = kMax32;
                        // The base record puts lastReward two days back, and Date drops its time
                        // of day. A day counter at its limit thus meets a missed day, where adding
                        // one would overflow.
                        d.lastCheckinDay = d.lastReward.Date();  // two days ago: a skip
                        d.lastCalculateCheckin = d.lastCheckinDay;
                    },
                    [](const GameData& d) { EXPECT_GE(d.keys, 0); }},
        HostileCase{"RemoteValuesAtTheEnds",
                    [](GameData& d) {
                        // The seven rewards are split between both ends, so the taps on the days
                        // meet negative amounts as well as huge ones.
                        d.checkinDay1 = d.checkinDay2 = d.checkinDay3 = kMin32;
                        d.checkinDay4 = d.checkinDay5 = d.checkinDay6 = d.checkinDay7 = kMax32;
                        d.dailyRewardsKeys = kMax32;
                        d.target1 = d.target2 = d.target3 = kMax32;
                        d.progressThreshold = kMax32;
                        // Subtracting a negative price would add keys, which the nearly full
                        // counter below could not hold. The stored price must come back as at
                        // least 1.
                        d.keysToOpenChest = kMin32;
                        d.rotatesGetFromChest = kMax32;
                        d.watchAdsGetKeys = kMin32;
                        d.checkinType = kMin32;
                        d.canMissingDay = kMax32;
                        d.timeReviveCountDown = kMin32;
                        // Room for five more keys: any larger gift would overflow, and a wrapped
                        // sum would fail the check for keys of at least zero.
                        d.keys = kMax64 - 5;
                    },
                    [](const GameData& d) {
                        EXPECT_GE(d.keys, 0);
                        // Out-of-range settings must be replaced in the save itself: the check-in
                        // type becomes 1, a reward is at least 0, and the case price and the
                        // revive countdown are at least 1.
                        EXPECT_EQ(d.checkinType, 1);
                        EXPECT_GE(d.checkinDay1, 0);
                        EXPECT_GE(d.keysToOpenChest, 1);
                        EXPECT_GE(d.timeReviveCountDown, 1);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::testing
