#pragma once
// The game's sounds, synthesised in code.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/clip.h"

namespace tenfold::content {

/// The clip as a 16-bit mono WAV file in memory (what audio libraries load directly).
std::vector<std::uint8_t> EncodeWav(const engine::Clip& clip);

/// Synthesises one effect or tune by its name; an unknown name gives an empty clip.
engine::Clip SynthesizeSound(std::string_view name);

/// Every effect and both tunes.
std::vector<engine::Clip> SynthesizeAllSounds();

}  // namespace tenfold::content
