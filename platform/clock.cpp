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

std::int64_t SystemClock::UtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t FakeClock::LocalOffsetMinutes(std::int64_t utcMs) const {
    return _offset ? *_offset : Clock::LocalOffsetMinutes(utcMs);
}

}  // namespace platform
