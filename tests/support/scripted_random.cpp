/*
 * Takes queued draws in order, clamped to the asked range, and falls back to the seeded generator
 * once that type's queue is empty.
 */
#include "tests/support/scripted_random.h"

#include <algorithm>

namespace support {

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    if (_ints.empty()) return _seeded.Range(minInclusive, maxExclusive);
    const int v = _ints.front();
    _ints.pop_front();
    // An empty range still uses up a queued value. Otherwise 9 queued for Range(0, 4) gives 3.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(v, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::Range(float min, float max) {
    if (_floats.empty()) return _seeded.Range(min, max);
    const float v = _floats.front();
    _floats.pop_front();
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

}  // namespace support
