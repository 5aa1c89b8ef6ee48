/*
 * Keeps the seven-day check-in calendar in the game record. EnsureCalendar sets up a record that
 * has none, AdvanceCalendar moves the current day according to the days since the last claim,
 * IsTodayClaimable and CanClaim answer whether a tile pays, and MarkClaimed books the claim
 * without adding keys. lastCheckinDay dates the last claim (a reset puts yesterday there);
 * lastCalculateCheckin lets Advance and Skip move the day at most once per date. Pass today
 * without a time of day, since dates are compared with ==.
 */
#include "economy/checkin_calendar.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/saturating.h"

namespace tenfold::checkin {

namespace {

void SetHistory(GameData& data, int index, bool claimed) {
    if (index >= 0 && static_cast<std::size_t>(index) < data.checkinHistory.size())
        data.checkinHistory[static_cast<std::size_t>(index)] = claimed;
}

void ClearHistory(GameData& data) {
    for (std::size_t i = 0; i < data.checkinHistory.size(); ++i) data.checkinHistory[i] = false;
}

// Day 0 is only a starting point: with both dates at yesterday, the next AdvanceCalendar call on
// this date sees d = 1 and moves to day 1.
void Restart(GameData& data, const platform::DateTime& today) {
    data.curCheckinDay = 0;
    data.isReceivedDailyBonusToday = false;
    data.lastCheckinDay = today.AddDays(-1);
    data.lastCalculateCheckin = today.AddDays(-1);
    ClearHistory(data);
}

void Advance(GameData& data, const platform::DateTime& today) {
    if (data.lastCalculateCheckin == today) return;
    data.lastCalculateCheckin = today;
    data.curCheckinDay = platform::SaturatingAdd(data.curCheckinDay, 1);
    data.isReceivedDailyBonusToday = false;
}

// With day 3 claimed on Monday and the next call on Wednesday, day 4 is marked missed and day 5
// becomes current.
void Skip(GameData& data, const platform::DateTime& today) {
    if (data.lastCalculateCheckin == today) return;
    // A current day left unclaimed is missed too; otherwise it would keep last cycle's mark.
    if (!data.isReceivedDailyBonusToday) SetHistory(data, data.curCheckinDay - 1, false);
    data.lastCalculateCheckin = today;
    data.curCheckinDay = platform::SaturatingAdd(data.curCheckinDay, 2);
    data.isReceivedDailyBonusToday = false;
    SetHistory(data, data.curCheckinDay - 2, false);
    // Skipping from day 6 lands on 8, past the end, so a new week starts at day 1 with an empty
    // history.
    if (data.curCheckinDay >= kDays + 1) {
        data.curCheckinDay = 1;
        data.isReceivedDailyBonusToday = false;
        data.lastCalculateCheckin = today;
        ClearHistory(data);
    }
}

}  // namespace

bool EnsureCalendar(GameData& data, const platform::DateTime& today) {
    if (data.lastCheckinDay.ticks != 0) return false;
    data.curCheckinDay = 0;
    data.lastCheckinDay = today.AddDays(-1);
    data.lastCalculateCheckin = today.AddDays(-1);
    data.isReceivedDailyBonusToday = false;
    data.checkinHistory.assign(kDays, false);
    return true;
}

double AdvanceCalendar(GameData& data, const platform::DateTime& today) {
    const double d = today.TotalDaysSince(data.lastCheckinDay);
    if (data.checkinType != 1 && data.checkinType != 2) return d;
    if (d < 1) return d;
    if (d < 2) {
        Advance(data, today);
    } else if (data.checkinType == 2 && d < data.canMissingDay + 2.0) {
        // Type 2 forgives a gap: with canMissingDay at 1, d = 2 comes here and d = 3 restarts the
        // calendar.
        Skip(data, today);
    } else {
        Restart(data, today);
    }
    return d;
}

bool IsTodayClaimable(const GameData& data, const platform::DateTime& today) {
    // A claim dated today or later (the clock was set back) means today is already paid.
    return data.curCheckinDay >= 1 && data.curCheckinDay <= kDays &&
           !data.isReceivedDailyBonusToday && data.lastCheckinDay < today;
}

bool CanClaim(const GameData& data, int index, const platform::DateTime& today) {
    return index == data.curCheckinDay && IsTodayClaimable(data, today);
}

int ShownCurrentDay(const GameData& data) {
    // MarkClaimed leaves day 0 with the flag set after day 7; the finished week must stay visible
    // until Advance opens the next one.
    if (data.curCheckinDay == 0 && data.isReceivedDailyBonusToday) return kDays + 1;
    return data.curCheckinDay;
}

void MarkClaimed(GameData& data, int index, const platform::DateTime& today) {
    data.isReceivedDailyBonusToday = true;
    data.lastCheckinDay = today;
    SetHistory(data, index - 1, true);
    if (index == kDays) {
        data.curCheckinDay = 0;
        data.lastCalculateCheckin = today;
    }
}

int KeysOfDay(const GameData& data, int index) {
    // A negative value (a damaged record) must never take keys away.
    return std::max(StoredKeysOfDay(data, index), 0);
}

// The raw setting, which may be negative; days outside 1 to 7 give 0.
int StoredKeysOfDay(const GameData& data, int index) {
    switch (index) {
        case 1:
            return data.checkinDay1;
        case 2:
            return data.checkinDay2;
        case 3:
            return data.checkinDay3;
        case 4:
            return data.checkinDay4;
        case 5:
            return data.checkinDay5;
        case 6:
            return data.checkinDay6;
        case 7:
            return data.checkinDay7;
        default:
            return 0;
    }
}

std::string KeysLabel(int keys) {
    return std::to_string(keys) + (keys > 1 ? " keys" : " key");
}

int SecondsToNextMidnight(const platform::Clock& clock) {
    // Counted on the instants, not the wall-clock fields, so a day that gains or loses an hour
    // counts its real length.
    const std::int64_t now = clock.UtcMilliseconds();
    // Rounded down to whole seconds: 1,999 ms left count as 1.
    return static_cast<int>((clock.NextLocalMidnight(now) - now) / 1000);
}

std::string FormatCountdown(int seconds) {
    char text[32];
    // 3725 gives "01:02:05". Hours are not wrapped at 24, so a longer day shows as such.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace tenfold::checkin
