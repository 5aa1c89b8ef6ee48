#pragma once
// The check-in calendar's rules on the record alone, without scene or clock, so every case of
// both check-in types can be checked directly.

#include <string>

#include "core/game_data.h"
#include "platform/clock.h"
#include "platform/date_time.h"

namespace tenfold::checkin {

/// Number of days in one calendar cycle.
inline constexpr int kDays = 7;

/// Gives a record without a calendar (minimum date in lastCheckinDay) a fresh one dated
/// yesterday; returns whether it did.
bool EnsureCalendar(GameData& data, const platform::DateTime& today);
/// Brings the calendar up to `today` (local midnight) by the record's check-in type and returns
/// the days since the last claim. A type other than 1 or 2 changes nothing.
double AdvanceCalendar(GameData& data, const platform::DateTime& today);
/// Whether the current day's tile may be claimed now (once per local day, never again on a date
/// at or before the last claim).
bool IsTodayClaimable(const GameData& data, const platform::DateTime& today);
/// Whether `index` is today's tile and may be claimed now.
bool CanClaim(const GameData& data, int index, const platform::DateTime& today);
/// The day the tiles show as current: after day 7 was claimed, the rest of that day shows the
/// finished cycle (8: every tile past) rather than a calendar of days to come.
int ShownCurrentDay(const GameData& data);
/// Marks day `index` claimed today; claiming day 7 ends the cycle.
void MarkClaimed(GameData& data, int index, const platform::DateTime& today);
/// The keys day `index` pays (0 outside 1..7, never below 0).
int KeysOfDay(const GameData& data, int index);
/// The record's value for day `index` as stored (0 outside 1..7).
int StoredKeysOfDay(const GameData& data, int index);
/// A tile's keys label: "1 key", "3 keys", "0 key".
std::string KeysLabel(int keys);
/// Whole seconds from the clock's now to the next local midnight in its time zone (a day of a
/// daylight-saving change is 23 or 25 hours long).
int SecondsToNextMidnight(const platform::Clock& clock);
/// "HH:MM:SS" of a number of seconds.
std::string FormatCountdown(int seconds);

}  // namespace tenfold::checkin
