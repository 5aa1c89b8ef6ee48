/*
 * Converts between calendar fields, Unix milliseconds and .NET ticks by way of a day count. Two
 * helpers map a civil date to days from 1970-01-01 and back; kEpochDays shifts that count so that
 * day 0 is 0001-01-01, where ticks start. Building a date-time multiplies days and time fields
 * into ticks, and the getters take them apart again by division and remainder. Those truncating
 * divisions expect ticks of zero or more.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Days from 1970-01-01, after Howard Hinnant's civil calendar algorithms.
std::int64_t DaysFromEpoch(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromEpochDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, which take the year
    // after y.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

const std::int64_t kEpochDays = DaysFromEpoch(1, 1, 1);  // negative: 0001-01-01 from 1970

Civil CivilOf(std::int64_t ticks) {
    return CivilFromEpochDays(ticks / DateTime::TicksPerDay + kEpochDays);
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
    return DaysFromEpoch(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           kEpochDays;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond, DateTimeKind kind) {
    // Time fields are not range-checked and simply add up: hour 25 gives 01:00 on the next day.
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay +
                               hour * TicksPerHour + minute * 60 * TicksPerSecond +
                               second * TicksPerSecond + millisecond * TicksPerMillisecond;
    return {ticks, kind};
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms, std::int64_t offsetMinutes,
                                        DateTimeKind kind) {
    return {UnixEpochTicks + (ms + offsetMinutes * 60'000) * TicksPerMillisecond, kind};
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks).year); }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks).day); }
int DateTime::Hour() const { return static_cast<int>(ticks / TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }

DateTime DateTime::Date() const { return {ticks - ticks % TicksPerDay, kind}; }

DateTime DateTime::AddDays(double days) const {
    // .NET rounds the added value to whole milliseconds.
    const auto ms = static_cast<std::int64_t>(std::llround(days * 86'400'000.0));
    return AddMilliseconds(ms);
}

DateTime DateTime::AddMilliseconds(std::int64_t ms) const {
    return {ticks + ms * TicksPerMillisecond, kind};
}

double DateTime::TotalDaysSince(const DateTime& earlier) const {
    // The ticks are subtracted as integers first; for present-day dates they are larger than a
    // double holds exactly, so converting before subtracting would lose precision.
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(TicksPerDay);
}

std::int64_t DateTime::ToUnixMilliseconds(std::int64_t offsetMinutes) const {
    // The division drops ticks below a millisecond: 15'000 ticks past the Unix epoch with offset 0
    // give 1.
    return (ticks - UnixEpochTicks) / TicksPerMillisecond - offsetMinutes * 60'000;
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03d",
                  static_cast<long long>(c.year), c.month, c.day, Hour(), Minute(), Second(),
                  Millisecond());
    return text;
}

}  // namespace platform
