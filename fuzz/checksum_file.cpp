// Feeds arbitrary bytes to the reader of the save's checksum file; what it accepts must write
// back to a file it reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/record_checksum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto file = platform::ChecksumFile::Parse(bytes);
    if (!file) return 0;
    const std::vector<std::uint8_t> written = file->Serialize();
    const auto again = platform::ChecksumFile::Parse(written);
    if (!again || again->Serialize() != written) std::abort();
    return 0;
}
