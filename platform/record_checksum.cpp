/*
 * Computes sizes and CRCs of file contents and converts the table of accepted ones to and from
 * text. Parse refuses the whole text at the first bad line, so a caller gets a complete table or
 * none. Serialize writes lines that Parse reads back.
 */
#include "platform/record_checksum.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace platform {
namespace {

constexpr const char* kHeader = "tenfold-checksums 1";

std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // One step per bit, lowest first, so ChecksumOf can take a whole byte per lookup.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

Checksum ChecksumOf(const std::vector<std::uint8_t>& bytes) {
    static const std::array<std::uint32_t, 256> table = MakeTable();
    // Starting from all ones makes leading zero bytes count; empty input ends as size 0, crc 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return {bytes.size(), c ^ 0xFFFFFFFFu};
}

std::optional<ChecksumFile> ChecksumFile::Parse(const std::vector<std::uint8_t>& bytes,
                                                std::string* why) {
    // Reasons begin with a verb because LoadChecksums puts the path before them.
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.size() > kMaxBytes) return fail("is too large for a checksum file");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return fail("has no checksum header");
    ChecksumFile file;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // "<name> <size> crc32:<8 hex digits>"; names have no spaces.
        char name[256] = {};
        unsigned long long size = 0;
        unsigned crc = 0;
        char rest = 0;
        // The final %c matches only if something follows the hex digits, making the count 4 and
        // refusing the line. The width 255 leaves room for the terminator in name.
        if (std::sscanf(line.c_str(), "%255s %llu crc32:%8x%c", name, &size, &crc, &rest) != 3)
            return fail("has a line that is not a checksum: " + line.substr(0, 80));
        // Repeated names add up: two lines for one file mean either content is accepted.
        file._entries[name].push_back({size, crc});
    }
    return file;
}

std::vector<std::uint8_t> ChecksumFile::Serialize() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [name, sums] : _entries)
        for (const Checksum& sum : sums) {
            // A 255-character name, a 20-digit size and the fixed parts need 293 bytes with the
            // terminator.
            char line[320];
            std::snprintf(line, sizeof line, "%s %llu crc32:%08x\n", name.c_str(),
                          static_cast<unsigned long long>(sum.size), sum.crc);
            text += line;
        }
    return {text.begin(), text.end()};
}

// The pointer leads into the map, so use it before Set changes or removes that entry.
const std::vector<Checksum>* ChecksumFile::For(const std::string& name) const {
    const auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

void ChecksumFile::Set(const std::string& name, std::vector<Checksum> sums) {
    // Two entries name the same contents only once.
    std::vector<Checksum> unique;
    for (const Checksum& sum : sums)
        if (std::find(unique.begin(), unique.end(), sum) == unique.end()) unique.push_back(sum);
    if (unique.empty())
        _entries.erase(name);
    else
        _entries[name] = std::move(unique);
}

}  // namespace platform
