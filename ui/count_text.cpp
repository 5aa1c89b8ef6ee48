#include "ui/count_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/saturating.h"

namespace tenfold {

std::int64_t CountStep(std::int64_t from, std::int64_t to, int fps, float duration) {
    // In floating point: the difference of two saved values may not fit in 64 bits.
    const double diff = static_cast<double>(to) - static_cast<double>(from);
    const double steps = static_cast<double>(duration) * fps;
    // A display set up without time to count jumps straight to the value.
    if (!(steps > 0)) return platform::SaturatingSub(to, from);
    const double step = diff / steps;
    // A step beyond 64 bits (almost no time to count) is one jump.
    if (std::fabs(step) >= 9.0e18) return platform::SaturatingSub(to, from);
    return static_cast<std::int64_t>(diff >= 0 ? std::ceil(step) : std::floor(step));
}

std::string PlusText(std::int64_t points) {
    // Inserted rather than concatenated: GCC 12 misreports "+" + std::string under -Werror.
    std::string text = std::to_string(points);
    text.insert(text.begin(), '+');
    return text;
}

engine::Routine CountText(engine::Text* text, std::int64_t from, std::int64_t to, int fps,
                          float duration) {
    if (from == to) co_return;
    const std::int64_t step = CountStep(from, to, fps, duration);
    const double interval = fps > 0 ? 1.0 / fps : 0.0;
    std::int64_t shown = from;
    for (;;) {
        const std::int64_t next = platform::SaturatingAdd(shown, step);
        shown = step > 0 ? std::min(next, to) : std::max(next, to);
        text->text = std::to_string(shown);
        if (shown == to) co_return;
        co_await engine::WaitSeconds(interval);
    }
}

}  // namespace tenfold
