/*
 * Adds voices into a float Track, each computed one sample at a time, then scales the finished
 * mix. Note, Glide and Noise turn seconds into whole samples, multiply their wave by an
 * exponential decay and by Ramp, and mix the result in with Track::Add, so voices may overlap and
 * come in any order. Tick is a preset of Noise. Finish goes last, because it measures the loudest
 * sample of what has been mixed so far and a voice added later would miss the scaling.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace tenfold::content::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = engine::kSampleRate;

// Attack and release ramps around a note of n samples.
float Ramp(long i, long n, long attack, long release) {
    float a = attack > 0 ? std::min(1.0f, float(i) / float(attack)) : 1.0f;
    float r = release > 0 ? std::min(1.0f, float(n - 1 - i) / float(release)) : 1.0f;
    return std::max(0.0f, std::min(a, r));
}
}  // namespace

Track::Track(double seconds, bool loops)
    : _s(size_t(std::llround(seconds * kRate)), 0.0f), _loops(loops) {}

double MidiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

void Note(Track& t, double start, double hz, double length, float level,
          std::span<const Partial> timbre, double attack, double release) {
    long first = std::lround(start * kRate);
    long n = std::lround(length * kRate);
    long a = std::lround(attack * kRate), r = std::lround(release * kRate);
    for (const Partial& p : timbre) {
        double w = 2 * kPi * hz * p.ratio / kRate;
        // The cut is at 45% of the sample rate; a partial beyond half the rate would fold back as
        // a wrong, lower pitch.
        if (w >= kPi * 0.9) continue;  // above what the sample rate can hold
        // Sine by recurrence: y[k] = 2 cos(w) y[k-1] - y[k-2], starting at phase 0.
        double c2 = 2 * std::cos(w), y1 = 0, y2 = -std::sin(w);
        double env = p.level, fall = std::exp(-1.0 / (p.decay * kRate));
        for (long i = 0; i < n; ++i) {
            double y = c2 * y1 - y2;
            y2 = y1;
            y1 = y;
            // Ramp is 1 between the edges, so it is called only near them.
            bool edge = i < a || i >= n - 1 - r;
            t.Add(first + i, float(y * env) * level * (edge ? Ramp(i, n, a, r) : 1.0f));
            env *= fall;
            // A partial of level 1 gets here after about 11.5 decay constants, since e^-11.5 is
            // roughly 1e-5.
            if (env < 1e-5) break;  // below -100 dB: the rest is silence
        }
    }
}

void Glide(Track& t, double start, double fromHz, double toHz, double glide, double length,
           float level, double decay, double attack) {
    long first = std::lround(start * kRate);
    long n = std::lround(length * kRate);
    long a = std::lround(attack * kRate), r = std::lround(std::min(0.02, length / 4) * kRate);
    double phase = 0, env = 1, fall = std::exp(-1.0 / (decay * kRate));
    double bend = std::exp(-1.0 / (glide * kRate)), offset = fromHz - toHz;
    for (long i = 0; i < n; ++i) {
        t.Add(first + i, float(std::sin(phase) * env) * level * Ramp(i, n, a, r));
        // Summing the phase step by step keeps the wave continuous while the pitch moves. From 400
        // to 100 Hz the offset starts at 300 and is about 110 after `glide` seconds, which gives
        // 210 Hz.
        phase += 2 * kPi * (toHz + offset) / kRate;
        offset *= bend;
        env *= fall;
    }
}

void Noise(Track& t, double start, double length, float level, double decay, double centreHz,
           double q, std::uint32_t seed, double attack) {
    long first = std::lround(start * kRate);
    long n = std::lround(length * kRate);
    long a = std::lround(attack * kRate), r = std::lround(std::min(0.015, length / 4) * kRate);
    // Band-pass biquad (constant peak gain).
    double w = 2 * kPi * centreHz / kRate, alpha = std::sin(w) / (2 * q);
    double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, env = 1, fall = std::exp(-1.0 / (decay * kRate));
    // Xorshift never leaves a state of zero, and the + 1 gives seed 0 the state 1. The same seed
    // repeats the same noise exactly.
    std::uint32_t state = seed * 2654435761u + 1;
    for (long i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range from -1 up to just below 1.
        double x = double(state) / 2147483648.0 - 1.0;
        // The x1 term is absent because this filter's b1 is zero; x1 is kept only to become x2.
        double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        t.Add(first + i, float(y * env) * level * Ramp(i, n, a, r));
        env *= fall;
    }
}

void Tick(Track& t, double start, float level, std::uint32_t seed, double decay) {
    // Six decay constants leave about 0.25% of the level; the default 5 ms decay makes a 30 ms
    // burst.
    Noise(t, start, decay * 6, level * 2.5f, decay, 11500, 0.7, seed, 0.002);
}

void Finish(Track& t, float peak, double fadeOut) {
    std::vector<float>& s = t.Samples();
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    // A silent track is left as it is, which avoids dividing by zero.
    if (loudest > 0) {
        float gain = peak / loudest;
        for (float& v : s) v *= gain;
    }
    // The fade is capped at the track's length, and a fadeOut of 0 skips the loop below.
    long n = long(s.size()), fade = std::min(n, std::lround(fadeOut * kRate));
    // Runs backwards from the last sample, which is multiplied by 0. The fade follows the scaling,
    // so a peak inside it ends up lower than `peak`.
    for (long i = 0; i < fade; ++i) s[size_t(n - 1 - i)] *= float(i) / float(fade);
}

}  // namespace tenfold::content::synth
