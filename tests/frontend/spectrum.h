/*
 * Transforms the whole signal at once with an in-place FFT and compares the energy in the bins
 * above the limit with the energy in all bins but the constant one.
 */
#pragma once
// The share of a signal's energy above a frequency, from its whole-length spectrum.

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace frontend::testing {

inline double EnergyShareAbove(std::span<const float> samples, double sampleRate, double hz) {
    // The length grows to a power of two, as radix-2 needs, and the extra places stay zero.
    std::size_t n = 1;
    while (n < samples.size()) n *= 2;
    std::vector<std::complex<double>> x(n);
    for (std::size_t i = 0; i < samples.size(); ++i) x[i] = samples[i];
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // Steps j as a counter with its bits reversed: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
        // Swapping only when i < j keeps a pair from being swapped back.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len *= 2) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    double above = 0, total = 0;
    // Bin 0, the constant offset, is left out, and bins past n / 2 only mirror the lower ones for
    // real input.
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double e = std::norm(x[k]);
        total += e;
        // Bins lie sampleRate / n apart, and one exactly at hz does not count as above.
        if (double(k) * sampleRate / double(n) > hz) above += e;
    }
    // Silent or empty input has no energy to divide by and gives 0.
    return total > 0 ? above / total : 0;
}

}  // namespace frontend::testing
