// The calendar rules of both check-in types, visit by visit over consecutive local days.

#include "economy/checkin_calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "platform/clock.h"

namespace tenfold {
namespace {

using platform::DateTime;

const DateTime kDay0 = DateTime::FromCivil(2026, 3, 1);

// A record as a new one starts: no day current, yesterday as the last dates.
GameData NewRecord(int type, int canMissingDay = 1) {
    GameData data = GameData::Blank();
    data.checkinType = type;
    data.canMissingDay = canMissingDay;
    data.checkinHistory.assign(7, false);
    // With yesterday as the last date, opening on kDay0 counts as the next day in a row, so the
    // calendar moves from 0 to day 1.
    data.lastCheckinDay = kDay0.AddDays(-1);
    data.lastCalculateCheckin = kDay0.AddDays(-1);
    return data;
}

std::string History(const GameData& data) {
    // The string shows the list's length too: {true, true} gives TT, so a match with seven letters
    // also proves seven entries.
    std::string s;
    for (bool claimed : data.checkinHistory) s += claimed ? 'T' : 'F';
    return s;
}

// Opening the game on `today`: the load runs the update twice.
void Open(GameData& data, const DateTime& today) {
    // The second update falls on the same date and must change nothing; if it moved the calendar
    // again, the current days in the tables below would not match.
    checkin::EnsureCalendar(data, today);
    checkin::AdvanceCalendar(data, today);
    checkin::AdvanceCalendar(data, today);
}

// Claiming today's tile as the manager does; returns the keys paid.
int Claim(GameData& data, const DateTime& today) {
    // The day and its keys are read before the claim is marked, since claiming day 7 sets
    // curCheckinDay back to 0.
    const int day = data.curCheckinDay;
    if (!checkin::CanClaim(data, day, today)) return 0;
    const int keys = checkin::KeysOfDay(data, day);
    checkin::MarkClaimed(data, day, today);
    checkin::AdvanceCalendar(data, today);
    return keys;
}

// One day on which the game is opened; days left out of a list are days without a visit.
struct Visit {
    int day;              // days after kDay0
    bool claim;           // claim today's tile
    int current;          // curCheckinDay once opened
    const char* history;  // after the visit
};

// canMissingDay is the number of missed days type 2 forgives: two missed days restart the calendar
// when it is 1 and are skipped when it is 2. Type 1 restarts after one missed day even with the
// value at 1.
struct CalendarCase {
    const char* name;
    int type;
    int canMissingDay;
    std::vector<Visit> visits;
};

class CalendarTable : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarTable, FollowsTheVisits) {
    const CalendarCase& c = GetParam();
    GameData data = NewRecord(c.type, c.canMissingDay);
    for (const Visit& v : c.visits) {
        const DateTime today = kDay0.AddDays(v.day);
        Open(data, today);
        EXPECT_EQ(data.curCheckinDay, v.current) << "day " << v.day;
        if (v.claim) {
            EXPECT_GT(Claim(data, today), 0) << "day " << v.day;
        }
        EXPECT_EQ(History(data), v.history) << "day " << v.day;
    }
}

// In these type 2 cases a forgiven gap moves the calendar on by two tiles, however many days were
// missed: 3 becomes 5 after one, 1 becomes 3 after two. The step starts from the current tile,
// claimed or not, so tile 4 opened without a claim leads to 6. From 6 it passes 7 and restarts at
// 1 with a cleared history; after a claimed day 7 it starts from 0 and lands on 2. A fully claimed
// history stays when the next cycle begins, until a skip clears the tiles left unclaimed.
INSTANTIATE_TEST_SUITE_P(
    Checkin, CalendarTable,
    ::testing::Values(
        CalendarCase{"Type1Consecutive",
                     1,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {3, true, 4, "TTTTFFF"},
                      {4, true, 5, "TTTTTFF"},
                      {5, true, 6, "TTTTTTF"},
                      {6, true, 7, "TTTTTTT"},
                      {7, false, 1, "TTTTTTT"}}},
        CalendarCase{"Type1MissedDayRestarts",
                     1,
                     1,
                     {{0, true, 1, "TFFFFFF"}, {1, true, 2, "TTFFFFF"}, {3, false, 1, "FFFFFFF"}}},
        CalendarCase{"Type1OpenedWithoutClaimRestartsNextDay",
                     1,
                     1,
                     {{0, true, 1, "TFFFFFF"}, {1, false, 2, "TFFFFFF"}, {2, false, 1, "FFFFFFF"}}},
        CalendarCase{"Type2SkipsOneMissedDay",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {4, true, 5, "TTTFTFF"}}},
        CalendarCase{"Type2TwoMissedDaysRestart",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"}, {1, true, 2, "TTFFFFF"}, {4, false, 1, "FFFFFFF"}}},
        CalendarCase{"Type2TwoMissedDaysSkipWhenAllowed",
                     2,
                     2,
                     {{0, true, 1, "TFFFFFF"}, {3, false, 3, "TFFFFFF"}}},
        CalendarCase{"Type2OpenedOnSkippedDay",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {3, false, 4, "TTTFFFF"},
                      {4, false, 6, "TTTFFFF"}}},
        CalendarCase{"Type2SkippingDaySevenWraps",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {3, true, 4, "TTTTFFF"},
                      {4, true, 5, "TTTTTFF"},
                      {5, true, 6, "TTTTTTF"},
                      {7, false, 1, "FFFFFFF"}}},
        // The unclaimed day left by a skip is missed in the second cycle too.
        CalendarCase{"Type2SecondCycleMarksLeftDay",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {3, true, 4, "TTTTFFF"},
                      {4, true, 5, "TTTTTFF"},
                      {5, true, 6, "TTTTTTF"},
                      {6, true, 7, "TTTTTTT"},
                      {7, true, 1, "TTTTTTT"},
                      {8, false, 2, "TTTTTTT"},
                      {9, false, 4, "TFFTTTT"}}},
        CalendarCase{"Type2SkipAfterDaySeven",
                     2,
                     1,
                     {{0, true, 1, "TFFFFFF"},
                      {1, true, 2, "TTFFFFF"},
                      {2, true, 3, "TTTFFFF"},
                      {3, true, 4, "TTTTFFF"},
                      {4, true, 5, "TTTTTFF"},
                      {5, true, 6, "TTTTTTF"},
                      {6, true, 7, "TTTTTTT"},
                      {8, true, 2, "FTTTTTT"}}},
        CalendarCase{
            "UnknownTypeFreezes", 3, 1, {{0, false, 0, "FFFFFFF"}, {5, false, 0, "FFFFFFF"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Checkin, DailyKeysAcrossACycle) {
    GameData data = NewRecord(1);
    std::vector<int> paid;
    for (int day = 0; day < 8; ++day) {
        const DateTime today = kDay0.AddDays(day);
        Open(data, today);
        paid.push_back(Claim(data, today));
        // A second claim the same day pays nothing.
        EXPECT_EQ(Claim(data, today), 0) << "day " << day;
        Open(data, today);
        EXPECT_EQ(Claim(data, today), 0) << "day " << day;
    }
    // The eighth claim pays day 1's single key again although that tile's history entry is still
    // true from the first cycle, so an old entry does not block a claim.
    EXPECT_EQ(paid, (std::vector<int>{1, 3, 5, 5, 10, 10, 15, 1}));
}

TEST(Checkin, ClaimingDaySevenEndsTheCycleForTheDay) {
    GameData data = NewRecord(1);
    for (int day = 0; day < 7; ++day) {
        Open(data, kDay0.AddDays(day));
        Claim(data, kDay0.AddDays(day));
    }
    // 0 means no tile is current. Opening again on the same date must keep it there, as the next
    // cycle begins on the following date.
    EXPECT_EQ(data.curCheckinDay, 0);
    Open(data, kDay0.AddDays(6));
    EXPECT_EQ(data.curCheckinDay, 0);
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(checkin::CanClaim(data, day, kDay0.AddDays(6)));
}

TEST(Checkin, MinimumDateGetsAFreshCalendar) {
    GameData data = NewRecord(1);
    // A default DateTime is the minimum date. The leftovers set beside it (day 5, the received
    // flag, a list of two entries) must all be replaced.
    data.lastCheckinDay = DateTime{};
    data.curCheckinDay = 5;
    data.isReceivedDailyBonusToday = true;
    data.checkinHistory = {true, true};
    Open(data, kDay0);
    EXPECT_EQ(data.curCheckinDay, 1);
    EXPECT_FALSE(data.isReceivedDailyBonusToday);
    EXPECT_EQ(History(data), "FFFFFFF");
    EXPECT_TRUE(checkin::CanClaim(data, 1, kDay0));
}

TEST(Checkin, DatesInTheFutureChangeNothingUntilReached) {
    GameData data = NewRecord(1);
    const DateTime claimDay = kDay0.AddDays(10);
    // Day 8 is opened without a claim, so type 1 starts again on day 9; the claim there takes tile
    // 1, and day 10 pays the 3 keys of tile 2.
    Open(data, kDay0.AddDays(8));
    Open(data, kDay0.AddDays(9));
    Claim(data, kDay0.AddDays(9));
    Open(data, claimDay);
    ASSERT_EQ(Claim(data, claimDay), 3);
    const GameData before = data;

    // The clock set back five days: no day moves and nothing pays.
    const DateTime earlier = kDay0.AddDays(5);
    Open(data, earlier);
    // Comparing whole records also catches a moved date field, which the current day and the
    // history would not show.
    EXPECT_EQ(data, before);
    EXPECT_EQ(Claim(data, earlier), 0);

    // The calendar advanced on a date now in the future: today's tile still pays only once.
    Open(data, claimDay.AddDays(1));
    // The calendar is now at tile 3 while the last claim is still dated day 10. Back on day 10
    // that tile is refused, as one date pays once; on day 11 it pays its 5 keys.
    EXPECT_EQ(data.curCheckinDay, 3);
    Open(data, claimDay);
    EXPECT_EQ(Claim(data, claimDay), 0);
    EXPECT_EQ(Claim(data, claimDay.AddDays(1)), 5);
}

TEST(Checkin, KeysLabels) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0 key"}, {1, "1 key"}, {2, "2 keys"}, {3, "3 keys"}, {15, "15 keys"}};
    for (const auto& [keys, label] : cases) EXPECT_EQ(checkin::KeysLabel(keys), label);
}

TEST(Checkin, KeysOfDayOutsideTheCalendarIsZero) {
    GameData data = NewRecord(1);
    EXPECT_EQ(checkin::KeysOfDay(data, 0), 0);
    EXPECT_EQ(checkin::KeysOfDay(data, 8), 0);
    EXPECT_EQ(checkin::KeysOfDay(data, 7), 15);
}

TEST(Checkin, CountdownToNextLocalMidnight) {
    struct Case {
        int hour, minute, second, millisecond;
        int seconds;
        const char* text;
    };
    // Part seconds are dropped, not rounded: 21:15:30.5 leaves 9869.5 seconds, counted as 9869.
    // Exactly at midnight a whole day is left, so the hours can read 24.
    const std::vector<Case> cases = {{0, 0, 0, 0, 86400, "24:00:00"},
                                     {0, 0, 10, 20, 86389, "23:59:49"},
                                     {12, 34, 56, 0, 41104, "11:25:04"},
                                     {21, 15, 30, 500, 9869, "02:44:29"},
                                     {23, 59, 59, 900, 0, "00:00:00"}};
    for (const Case& c : cases) {
        const DateTime now =
            DateTime::FromCivil(2026, 3, 1, c.hour, c.minute, c.second, c.millisecond);
        platform::FakeClock clock;
        clock.SetLocal(now);
        const int seconds = checkin::SecondsToNextMidnight(clock);
        EXPECT_EQ(seconds, c.seconds) << now.ToIsoString();
        EXPECT_EQ(checkin::FormatCountdown(seconds), c.text) << now.ToIsoString();
    }
}

// The process's time zone for one test; the clock then follows its rules.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The value is copied because setenv may overwrite the text getenv points to. An empty
        // optional means TZ was not set, which differs from TZ set to an empty string.
        if (const char* tz = std::getenv("TZ")) _previous = tz;
        setenv("TZ", zone, 1);
        // The C library's localtime_r need not read TZ again by itself, so tzset follows each
        // change.
        tzset();
    }
    ~TimeZone() {
        if (_previous)
            setenv("TZ", _previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _previous;
};

// On the days the clocks change, the day is 23 or 25 hours long; where the change swallows
// midnight (Santiago), the next day begins at 01:00.
TEST(Checkin, CountdownCountsTheRealLengthOfDaylightSavingDays) {
    struct Case {
        const char* zone;
        DateTime now;
        const char* text;
    };
    // Berlin skips an hour on 29 March, so at 00:30 only 22:30 remain; on 25 October an hour is
    // repeated and 24:30 remain. By noon on 29 March the change is past and no longer counts.
    const std::vector<Case> cases = {
        {"Europe/Berlin", DateTime::FromCivil(2026, 3, 29, 0, 30), "22:30:00"},
        {"Europe/Berlin", DateTime::FromCivil(2026, 10, 25, 0, 30), "24:30:00"},
        {"Europe/Berlin", DateTime::FromCivil(2026, 3, 28, 0, 30), "23:30:00"},
        {"Europe/Berlin", DateTime::FromCivil(2026, 3, 29, 12, 0), "12:00:00"},
        {"America/Santiago", DateTime::FromCivil(2026, 9, 5, 23, 0), "01:00:00"},
        // Here the clocks go back from 00:00 to 23:00: the date changes three hours on.
        {"America/Santiago", DateTime::FromCivil(2026, 4, 4, 22, 0), "03:00:00"},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        // No fixed offset is given, so local time comes from the process's zone; with a constant
        // offset every day would last 24 hours.
        platform::FakeClock clock(0, std::nullopt);
        clock.SetLocal(c.now);
        EXPECT_EQ(checkin::FormatCountdown(checkin::SecondsToNextMidnight(clock)), c.text)
            << c.zone << " " << c.now.ToIsoString();
    }
}

// After the clock was set back behind the last claim, today's tile cannot be claimed, and
// nothing may say it can.
TEST(Checkin, NothingIsClaimableOnADateAtOrBeforeTheLastClaim) {
    GameData data = NewRecord(1);
    data.curCheckinDay = 4;
    // The flag says today's bonus was not received, so the refusals below must come from the
    // dates: the day of the last claim and three days before it.
    data.isReceivedDailyBonusToday = false;
    data.lastCheckinDay = kDay0.AddDays(3);
    EXPECT_FALSE(checkin::IsTodayClaimable(data, kDay0.AddDays(3)));
    EXPECT_FALSE(checkin::IsTodayClaimable(data, kDay0));
    EXPECT_TRUE(checkin::IsTodayClaimable(data, kDay0.AddDays(4)));
}

TEST(Checkin, ANegativeDayValuePaysNothing) {
    GameData data = NewRecord(1);
    data.checkinDay3 = -5;
    // The negative amount becomes 0 for paying, while StoredKeysOfDay returns the record's own
    // value unchanged.
    EXPECT_EQ(checkin::KeysOfDay(data, 3), 0);
    EXPECT_EQ(checkin::StoredKeysOfDay(data, 3), -5);
}

}  // namespace
}  // namespace tenfold
