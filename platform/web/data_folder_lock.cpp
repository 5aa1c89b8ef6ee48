#include "platform/data_folder_lock.h"

namespace platform {

// A lock in the tab's in-memory file system could only ever see this tab: nothing to take.
DataFolderLock::DataFolderLock(const std::filesystem::path&) : _status(Status::Held) {}

DataFolderLock::~DataFolderLock() = default;

bool DataFolderLock::Held() const {
    return true;
}

}  // namespace platform
