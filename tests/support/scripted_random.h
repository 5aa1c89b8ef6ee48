#pragma once
// A random source for tests: scripted draws first, then a seeded sequence.

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "platform/random.h"

namespace support {

class ScriptedRandom final : public platform::Random {
public:
    explicit ScriptedRandom(std::uint64_t seed = 1) : _seeded(seed) {}
    /// The next integer draws return these values (clamped into the asked range).
    void QueueInts(std::initializer_list<int> values) { _ints.insert(_ints.end(), values); }
    /// The next float draws return these values (clamped into the asked range).
    void QueueFloats(std::initializer_list<float> values) { _floats.insert(_floats.end(), values); }
    /// Scripted draws not yet taken.
    std::size_t PendingInts() const { return _ints.size(); }
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;

private:
    platform::SeededRandom _seeded;
    std::deque<int> _ints;
    std::deque<float> _floats;
};

}  // namespace support
