#pragma once
// A look-ahead peak limiter for the final mix: the output never exceeds the ceiling, and the gain
// falls smoothly over the look-ahead before a loud sample and rises again slowly after it, so a
// clear over the music ducks the sum for a moment instead of clipping it.

#include <array>
#include <cstddef>
#include <span>

namespace tenfold::content {

class PeakLimiter {
public:
    /// Output level never exceeded: -1 dBFS, so a resampling for the device cannot overshoot.
    static constexpr float kCeiling = 0.891f;
    /// Samples the output lags the input by (about 1.5 ms at 44.1 kHz).
    static constexpr std::size_t kLookAhead = 64;

    /// `releaseSeconds`: time constant of the gain's return to unity.
    explicit PeakLimiter(double sampleRate, double releaseSeconds = 0.12);

    /// Limits the samples in place, delayed by kLookAhead.
    void Process(std::span<float> samples);
    /// The gain applied to the last sample (1 while nothing is limited).
    float Gain() const { return _gain; }

private:
    std::array<float, kLookAhead> _input{};    // the delay line
    std::array<float, kLookAhead> _targets{};  // gain each input sample needs on its own
    std::array<float, kLookAhead> _held{};     // the released envelope, averaged for smoothness
    double _heldSum = kLookAhead;
    std::size_t _at = 0;
    float _envelope = 1;
    float _release;
    float _gain = 1;
};

}  // namespace tenfold::content
