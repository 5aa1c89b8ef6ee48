#pragma once
// The integrity check kept beside a record file, in a small file of its own that the record's
// other readers (.NET's serialiser) never see: for each file of the record (the save, its
// backup), the checksums its contents may have. A file without an entry is trusted as it is.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// CRC-32 (IEEE) and length of a file's contents; every single-bit flip changes it.
struct Checksum {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool operator==(const Checksum&) const = default;
};

Checksum ChecksumOf(const std::vector<std::uint8_t>& bytes);

class ChecksumFile {
public:
    /// Files above this are not checksum files.
    static constexpr std::size_t kMaxBytes = 4096;

    /// The text of a checksum file, or none (with the reason) when it is not one.
    static std::optional<ChecksumFile> Parse(const std::vector<std::uint8_t>& bytes,
                                             std::string* why = nullptr);
    std::vector<std::uint8_t> Serialize() const;

    /// The checksums a file (by its name in the folder) may have; null when it has no entry.
    const std::vector<Checksum>* For(const std::string& name) const;
    /// Replaces a file's entry; an empty list removes it.
    void Set(const std::string& name, std::vector<Checksum> sums);

private:
    std::map<std::string, std::vector<Checksum>> _entries;
};

}  // namespace platform
