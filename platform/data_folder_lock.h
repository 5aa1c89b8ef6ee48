#pragma once
// One game per data folder: a second instance (window, script or bot) would interleave its saves
// with the first one's, so it is refused while the first holds this lock.

#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
public:
    /// The name of the lock file in the data folder.
    static constexpr const char* kFileName = "tenfold.lock";

    /// Takes the lock of `dataDir` (created when missing); Held() tells whether it worked.
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const;
    /// Why the lock is not held: another instance (with its process id), or a file-system error.
    const std::string& Error() const { return _error; }

private:
    int _fd = -1;
    std::string _error;
};

}  // namespace platform
