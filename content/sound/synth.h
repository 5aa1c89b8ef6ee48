#pragma once
// Building blocks of the synthesised sounds: additive notes, pitch glides and filtered noise, mixed
// into a track. Every voice starts from silence and ends at zero, so nothing clicks.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/clip.h"

namespace tenfold::content::synth {

/// One sine partial of an instrument: frequency ratio to the note, level, decay time constant.
struct Partial {
    double ratio;
    float level;
    double decay;  // seconds for the level to fall to 1/e
};

/// A mono mix buffer. A looping track wraps whatever runs past its end into its start.
class Track {
public:
    Track(double seconds, bool loops);
    /// Adds one sample's worth at sample index i.
    void Add(long i, float v) {
        long n = long(_s.size());
        if (i >= n && _loops) i -= n;  // voices are never longer than the loop
        if (i >= 0 && i < n) _s[size_t(i)] += v;
    }
    size_t Size() const { return _s.size(); }
    std::vector<float>& Samples() { return _s; }

private:
    std::vector<float> _s;
    bool _loops;
};

/// An additive note from `start` for `length` seconds, with a linear attack and release.
void Note(Track& t, double start, double hz, double length, float level,
          std::span<const Partial> timbre, double attack = 0.004, double release = 0.02);

/// A sine whose pitch falls from `fromHz` towards `toHz` (time constant `glide`), decaying.
void Glide(Track& t, double start, double fromHz, double toHz, double glide, double length,
           float level, double decay, double attack = 0.002);

/// Band-passed white noise (centre frequency and Q), decaying; `seed` picks the noise.
void Noise(Track& t, double start, double length, float level, double decay, double centreHz,
           double q, std::uint32_t seed, double attack = 0.001);

/// The crisp front of a struck sound: a few milliseconds of bright noise (mostly above 6 kHz),
/// ramped in over two milliseconds so it snaps without a click.
void Tick(Track& t, double start, float level, std::uint32_t seed, double decay = 0.005);

/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(double midi);

/// Scales the track so its loudest sample has magnitude `peak`, and softly fades the last `fadeOut`
/// seconds (for effects; tunes pass 0).
void Finish(Track& t, float peak, double fadeOut);

}  // namespace tenfold::content::synth
