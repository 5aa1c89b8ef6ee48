/*
 * Builds a PNG in memory without compressing it and writes it through the platform's storage.
 * EncodePng puts a filter byte before each row, wraps the rows in a zlib stream of stored blocks
 * closed by an Adler-32, and packs that into chunks, each closed by a CRC-32.
 */
#include "frontend/sdl/png_writer.h"

#include <algorithm>
#include <array>

#include "platform/storage.h"

namespace frontend {

namespace {

// One entry per byte value, the result of shifting it through the reflected polynomial bit by bit.
// For 128 seven shifts leave 1, and the eighth yields 0xEDB88320 itself.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              std::span<const std::uint8_t> data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    // The length counts the data alone, but the CRC also covers the four type bytes, so its span
    // starts here. An empty IEND thus has length 0 and a CRC over its type.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(std::span(out).subspan(start)));
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    // Inverting on entry and on exit cancels out between calls, so passing one result as the next
    // `crc` equals one run over the joined bytes.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kMod = 65521;
    // `a` starts at 1, so empty input gives 1; the single byte 97 gives 98 in both halves,
    // 0x00620062.
    std::uint32_t a = 1, b = 0;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    for (size_t i = 0; i < bytes.size();) {
        size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba,
                                    size_t stride) {
    // The filtered image: a filter byte of 0 (none) before each row.
    size_t rowBytes = size_t(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba + size_t(y) * stride;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // zlib stream of stored blocks of at most 65535 bytes each.
    std::vector<std::uint8_t> z;
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        // A stored block is a last-block flag, then its length and the complement of that length,
        // both low byte first. 100000 raw bytes make blocks of 65535 and 34465; the second starts
        // 01 A1 86 5E 79.
        z.push_back(last ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The checksum covers the raw rows, not the block headers, and is big-endian unlike the block
    // lengths.
    PutBigEndian(z, Adler32(raw));

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(width));
    PutBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
              size_t stride, std::string* error) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        if (error) *error = "empty image";
        return false;
    }
    return platform::Storage::WriteFileAtomic(path, EncodePng(width, height, rgba, stride),
                                              /*flushToDisk=*/false, error);
}

}  // namespace frontend
