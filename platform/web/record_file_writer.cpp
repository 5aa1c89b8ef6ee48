// A page has no threads: a save is written at once on the main thread, the same bytes to the same
// file, and the data folder's sync to IndexedDB follows the write as for any other file.

#include <utility>

#include "platform/platform.h"
#include "platform/record_file.h"

namespace platform {

RecordFile::~RecordFile() = default;

void RecordFile::WriteLater(std::vector<std::uint8_t> bytes, bool flushToDisk) {
    WriteNow(bytes, flushToDisk, GetClock().LocalNow(), nullptr);
    ++_writesDone;
}

void RecordFile::WaitForWrites() {}

bool RecordFile::WritePending() const {
    return false;
}

std::uint64_t RecordFile::WritesDone() const {
    return _writesDone;
}

}  // namespace platform
