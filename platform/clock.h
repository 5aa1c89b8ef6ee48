#pragma once
// The device clock: Unix milliseconds (UTC) and the local date-time for calendar rules, and a
// monotonic count for intervals, which setting the device clock does not move.

#include <cstdint>
#include <optional>

#include "platform/date_time.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t UtcMilliseconds() const = 0;
    /// Milliseconds on a clock that only moves forward, from an arbitrary start; for intervals.
    virtual std::int64_t MonotonicMilliseconds() const = 0;
    /// Minutes the local time zone is ahead of UTC at that instant.
    virtual std::int64_t LocalOffsetMinutes(std::int64_t utcMs) const;
    /// The local date and time now (kind Local).
    DateTime LocalNow() const;
    /// UTC now (kind Utc).
    DateTime UtcNow() const;
    /// Unix milliseconds of a local date-time in this clock's time zone.
    std::int64_t UnixMillisecondsOfLocal(const DateTime& local) const;
    /// Unix milliseconds of the first instant after `utcMs` whose local date is the next one
    /// (local midnight, or the end of a daylight-saving gap that swallows it).
    std::int64_t NextLocalMidnight(std::int64_t utcMs) const;
};

/// The real clock in the time zone of the process.
class SystemClock final : public Clock {
public:
    std::int64_t UtcMilliseconds() const override;
    std::int64_t MonotonicMilliseconds() const override;
};

/// A clock that stands still until moved; for tests, the bot and scripts. Advance is time
/// passing (both clocks move); Set and SetLocal are the device clock being set (only the wall
/// clock moves).
class FakeClock final : public Clock {
public:
    /// Where the monotonic count starts: far from 0, which callers may use for "never".
    static constexpr std::int64_t kMonotonicStart = 1'000'000'000;

    explicit FakeClock(std::int64_t utcMs = 1'767'225'600'000,  // 2026-01-01 00:00 UTC
                       std::optional<std::int64_t> fixedOffsetMinutes = 0)
        : _ms(utcMs), _offset(fixedOffsetMinutes) {}
    std::int64_t UtcMilliseconds() const override { return _ms; }
    std::int64_t MonotonicMilliseconds() const override { return _monotonic; }
    std::int64_t LocalOffsetMinutes(std::int64_t utcMs) const override;
    void Set(std::int64_t utcMs) { _ms = utcMs; }
    /// Time passes; a negative step only sets the wall clock back.
    void Advance(std::int64_t ms) {
        _ms += ms;
        if (ms > 0) _monotonic += ms;
    }
    /// Moves to a local date-time of this clock's zone.
    void SetLocal(const DateTime& local) { _ms = UnixMillisecondsOfLocal(local); }
    /// A fixed offset, or none to follow the process's time zone.
    void SetOffset(std::optional<std::int64_t> minutes) { _offset = minutes; }

private:
    std::int64_t _ms;
    std::int64_t _monotonic = kMonotonicStart;
    std::optional<std::int64_t> _offset;
};

}  // namespace platform
