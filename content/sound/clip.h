#pragma once
// A sound clip synthesised in code: mono float PCM.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tenfold::content {

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1 to 1
    /// A tune: the last sample runs on into the first, so playing it in a loop has no seam.
    bool loops = false;

    double Seconds() const { return double(samples.size()) / sampleRate; }
};

/// The clip as a 16-bit mono WAV file in memory (what audio libraries load directly).
std::vector<std::uint8_t> EncodeWav(const Clip& clip);

/// Synthesises one effect or tune by its name; an unknown name gives an empty clip.
Clip SynthesizeSound(std::string_view name);

/// Every effect and both tunes.
std::vector<Clip> SynthesizeAllSounds();

}  // namespace tenfold::content
