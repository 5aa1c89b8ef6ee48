#pragma once
// Reads PNG files back through SDL2_image, so the tests can look at pixels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file stores an alpha channel
    std::vector<std::uint8_t> rgba;
    /// The RGBA bytes of one pixel.
    const std::uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

/// The image, or nothing with the reason in `error`.
std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& file, std::string* error);
/// Reads and decodes a file.
std::optional<DecodedPng> ReadPng(const std::filesystem::path& path, std::string* error);

}  // namespace frontend::testing
