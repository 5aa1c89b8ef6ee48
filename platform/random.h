#pragma once
// Random numbers: one seedable generator so a seed reproduces a whole game.

#include <array>
#include <cstdint>

namespace platform {

class Random {
public:
    virtual ~Random() = default;
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    /// A float in [min, max].
    virtual float Range(float min, float max) = 0;
};

/// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform.
class SeededRandom final : public Random {
public:
    using State = std::array<std::uint64_t, 4>;
    explicit SeededRandom(std::uint64_t seed);
    /// Goes on from a state another generator had: a game resumed deals as it would have.
    explicit SeededRandom(const State& state);
    State GetState() const { return {_s[0], _s[1], _s[2], _s[3]}; }
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;
    std::uint64_t Next();

private:
    std::uint64_t _s[4];
};

}  // namespace platform
