#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

std::int64_t Clock::LocalOffsetMinutes(std::int64_t utcMs) const {
    std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_gmtoff / 60;
}

DateTime Clock::LocalNow() const {
    const std::int64_t ms = UtcMilliseconds();
    return DateTime::FromUnixMilliseconds(ms, LocalOffsetMinutes(ms), DateTimeKind::Local);
}

DateTime Clock::UtcNow() const {
    return DateTime::FromUnixMilliseconds(UtcMilliseconds(), 0, DateTimeKind::Utc);
}

std::int64_t Clock::UnixMillisecondsOfLocal(const DateTime& local) const {
    // The offset depends on the instant; two rounds settle it except inside a DST gap.
    std::int64_t guess = local.ToUnixMilliseconds(0);
    for (int i = 0; i < 2; ++i) guess = local.ToUnixMilliseconds(LocalOffsetMinutes(guess));
    return guess;
}

std::int64_t Clock::NextLocalMidnight(std::int64_t utcMs) const {
    const DateTime local =
        DateTime::FromUnixMilliseconds(utcMs, LocalOffsetMinutes(utcMs), DateTimeKind::Local);
    const std::int64_t midnight = local.Date().AddDays(1).ToUnixMilliseconds(0);
    const auto reached = [&](std::int64_t u) {
        return u + LocalOffsetMinutes(u) * 60'000 >= midnight;
    };
    // Usually the offset of now holds until midnight.
    const std::int64_t guess = midnight - LocalOffsetMinutes(utcMs) * 60'000;
    if (guess > utcMs && reached(guess) && !reached(guess - 1)) return guess;
    // An offset change in between: the first instant that reaches the next date. Offsets lie
    // within a day of UTC, so the answer lies in (utcMs, midnight + 1 day].
    std::int64_t lo = utcMs;
    std::int64_t hi = midnight + 24 * 3'600'000;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (reached(mid) ? hi : lo) = mid;
    }
    return hi;
}

std::int64_t SystemClock::MonotonicMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::UtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t FakeClock::LocalOffsetMinutes(std::int64_t utcMs) const {
    return _offset ? *_offset : Clock::LocalOffsetMinutes(utcMs);
}

}  // namespace platform
