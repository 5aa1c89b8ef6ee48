#include "content/sound/limiter.h"

#include <algorithm>
#include <cmath>

namespace tenfold::content {

PeakLimiter::PeakLimiter(double sampleRate, double releaseSeconds)
    : _release(float(1 - std::exp(-1 / (releaseSeconds * sampleRate)))) {
    _targets.fill(1);
    _held.fill(1);
}

void PeakLimiter::Process(std::span<float> samples) {
    for (float& sample : samples) {
        const float level = std::abs(sample);
        _input[_at] = sample;
        _targets[_at] = level > kCeiling ? kCeiling / level : 1.0f;
        // Every gain averaged below is at most what each sample still in the delay line needs,
        // so the average is too: the delayed sample comes out at or under the ceiling.
        const float need = *std::min_element(_targets.begin(), _targets.end());
        _envelope = std::min(need, _envelope + (1 - _envelope) * _release);
        _heldSum += double(_envelope) - _held[_at];
        _held[_at] = _envelope;
        _at = (_at + 1) % kLookAhead;
        _gain = float(_heldSum / kLookAhead);
        // The oldest sample in the line; the clamp only catches rounding.
        sample = std::clamp(_input[_at] * _gain, -kCeiling, kCeiling);
    }
}

}  // namespace tenfold::content
