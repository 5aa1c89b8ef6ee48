#include "png_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "frontend/sdl/png_writer.h"

namespace frontend::testing {

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Inflates a zlib stream made only of stored blocks.
bool InflateStored(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out,
                   std::string* error) {
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0)
        return Fail(error, "bad zlib header");
    size_t pos = 2;
    for (bool last = false; !last;) {
        if (pos + 5 > z.size()) return Fail(error, "truncated block header");
        last = z[pos] & 1;
        if ((z[pos] >> 1) != 0) return Fail(error, "not a stored block");
        size_t len = z[pos + 1] | z[pos + 2] << 8, nlen = z[pos + 3] | z[pos + 4] << 8;
        if ((len ^ 0xFFFF) != nlen) return Fail(error, "block length check failed");
        pos += 5;
        if (pos + len > z.size()) return Fail(error, "truncated block");
        out.insert(out.end(), z.begin() + pos, z.begin() + pos + len);
        pos += len;
    }
    if (pos + 4 != z.size()) return Fail(error, "bytes after the stream");
    if (BigEndian(&z[pos]) != Adler32(out)) return Fail(error, "Adler-32 mismatch");
    return true;
}

}  // namespace

std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& file, std::string* error) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        Fail(error, "no PNG signature");
        return std::nullopt;
    }
    DecodedPng png;
    std::vector<std::uint8_t> idat;
    bool ended = false;
    for (size_t pos = 8; !ended;) {
        if (pos + 12 > file.size()) {
            Fail(error, "truncated chunk");
            return std::nullopt;
        }
        std::uint32_t len = BigEndian(&file[pos]);
        if (pos + 12 + len > file.size()) {
            Fail(error, "chunk runs past the end");
            return std::nullopt;
        }
        std::string type(file.begin() + pos + 4, file.begin() + pos + 8);
        std::span<const std::uint8_t> typed(&file[pos + 4], len + 4);
        if (Crc32(typed) != BigEndian(&file[pos + 8 + len])) {
            Fail(error, "CRC mismatch in " + type);
            return std::nullopt;
        }
        const std::uint8_t* data = &file[pos + 8];
        if (type == "IHDR") {
            png.width = int(BigEndian(data));
            png.height = int(BigEndian(data + 4));
            if (len != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
                Fail(error, "not 8-bit RGBA without interlace");
                return std::nullopt;
            }
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    std::vector<std::uint8_t> raw;
    if (!InflateStored(idat, raw, error)) return std::nullopt;
    size_t row = size_t(png.width) * 4;
    if (raw.size() != (row + 1) * png.height) {
        Fail(error, "image data has the wrong size");
        return std::nullopt;
    }
    png.rgba.reserve(row * png.height);
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t* line = &raw[y * (row + 1)];
        if (line[0] != 0) {
            Fail(error, "unexpected row filter");
            return std::nullopt;
        }
        png.rgba.insert(png.rgba.end(), line + 1, line + 1 + row);
    }
    return png;
}

std::optional<DecodedPng> ReadPng(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return DecodePng(bytes, error);
}

}  // namespace frontend::testing
