#pragma once
// One game per data folder: a second instance (window, script or bot) would interleave its saves
// with the first one's, so it is refused while the first holds this lock. A folder that cannot
// be written is not in use: nothing can be saved there, so the game plays from memory.

#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
public:
    /// The name of the lock file in the data folder.
    static constexpr const char* kFileName = "tenfold.lock";

    enum class Status {
        Held,        // ours until the process ends
        ReadOnly,    // the folder cannot be written: no save would be kept
        InUse,       // another instance holds it
        NotAFolder,  // a file stands where the folder should be
        Failed,      // any other file-system error
    };

    /// Takes the lock of `dataDir` (created when missing); Held() tells whether it worked.
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const;
    Status State() const { return _status; }
    /// Why the lock is not held: another instance (with its process id), a read-only folder, a
    /// file in the way, or another file-system error.
    const std::string& Error() const { return _error; }

private:
    void Take(const std::filesystem::path& dataDir);
    void Fail(Status status, std::string why);

    int _fd = -1;
    Status _status = Status::Failed;
    std::string _error;
};

}  // namespace platform
