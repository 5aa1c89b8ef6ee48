#pragma once
// The device clock: Unix milliseconds (UTC) and the local date-time.

#include <cstdint>
#include <optional>

#include "platform/date_time.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t UtcMilliseconds() const = 0;
    /// Minutes the local time zone is ahead of UTC at that instant.
    virtual std::int64_t LocalOffsetMinutes(std::int64_t utcMs) const;
    /// The local date and time now (kind Local).
    DateTime LocalNow() const;
    /// UTC now (kind Utc).
    DateTime UtcNow() const;
    /// Unix milliseconds of a local date-time in this clock's time zone.
    std::int64_t UnixMillisecondsOfLocal(const DateTime& local) const;
};

/// The real clock in the time zone of the process.
class SystemClock final : public Clock {
public:
    std::int64_t UtcMilliseconds() const override;
};

/// A clock that stands still until moved; for tests, the bot and scripts.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t utcMs = 1'767'225'600'000,  // 2026-01-01 00:00 UTC
                       std::optional<std::int64_t> fixedOffsetMinutes = 0)
        : _ms(utcMs), _offset(fixedOffsetMinutes) {}
    std::int64_t UtcMilliseconds() const override { return _ms; }
    std::int64_t LocalOffsetMinutes(std::int64_t utcMs) const override;
    void Set(std::int64_t utcMs) { _ms = utcMs; }
    void Advance(std::int64_t ms) { _ms += ms; }
    /// Moves to a local date-time of this clock's zone.
    void SetLocal(const DateTime& local) { _ms = UnixMillisecondsOfLocal(local); }
    /// A fixed offset, or none to follow the process's time zone.
    void SetOffset(std::optional<std::int64_t> minutes) { _offset = minutes; }

private:
    std::int64_t _ms;
    std::optional<std::int64_t> _offset;
};

}  // namespace platform
