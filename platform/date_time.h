#pragma once
// Calendar date-times in .NET's representation: 100 ns ticks since 0001-01-01 00:00 and a kind.
// The save file stores them raw, so keeping the same form avoids any conversion loss.

#include <cstdint>
#include <string>

namespace platform {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerHour = 3600 * TicksPerSecond;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    /// Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// Builds a date-time from calendar fields (proleptic Gregorian, month and day from 1).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0,
                              DateTimeKind kind = DateTimeKind::Local);
    /// The date-time of a Unix millisecond stamp shifted by an offset from UTC.
    static DateTime FromUnixMilliseconds(std::int64_t ms, std::int64_t offsetMinutes,
                                         DateTimeKind kind);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// 0 = Sunday, as .NET counts.
    int DayOfWeek() const;

    /// Midnight of the same day, same kind.
    DateTime Date() const;
    DateTime AddDays(double days) const;
    DateTime AddMilliseconds(std::int64_t ms) const;
    /// (this - earlier) in days, fractional, as .NET's TimeSpan.TotalDays.
    double TotalDaysSince(const DateTime& earlier) const;
    /// Unix milliseconds of these calendar fields read as being at the given offset from UTC.
    std::int64_t ToUnixMilliseconds(std::int64_t offsetMinutes = 0) const;

    /// "YYYY-MM-DDTHH:MM:SS.mmm".
    std::string ToIsoString() const;

    /// .NET compares date-times by ticks alone.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

/// Days since 0001-01-01 of a civil date.
std::int64_t DaysFromCivil(int year, int month, int day);

}  // namespace platform
