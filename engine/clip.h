#pragma once
// A sound clip: mono float PCM.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1 to 1
    /// A tune: the last sample runs on into the first, so playing it in a loop has no seam.
    bool loops = false;

    double Seconds() const { return double(samples.size()) / sampleRate; }
};

}  // namespace engine
