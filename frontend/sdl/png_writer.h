#pragma once
// A small PNG encoder: RGBA8, no filtering, stored (uncompressed) deflate blocks, so it needs no
// compression library. Screenshots are large but exact and fast to write.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace frontend {

/// CRC-32 (ISO 3309, as PNG chunks use it) of the bytes, continuing from `crc`.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
/// Adler-32 (as zlib streams use it) of the bytes.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

/// A PNG file of `width` x `height` RGBA pixels, rows `stride` bytes apart, top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba, size_t stride);

/// Encodes and writes the file (replaced atomically); false with a reason in `error`.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
              size_t stride, std::string* error = nullptr);

}  // namespace frontend
