/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open for as long
 * as the object lives, since closing it gives the lock up. The constructor runs Take() once, which
 * ends either in Held or, through Fail(), in another status with its text. A folder found
 * unwritable after locking keeps its descriptor, although Held() is then false.
 */
#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool IsReadOnlyError(int error) {
    return error == EACCES || error == EROFS || error == EPERM;
}

// pread takes the offset as an argument, so the file position does not matter. An empty or
// unreadable file gives an empty string, and the message then leaves out the process; "4711\n"
// gives "4711".
std::string HolderOf(int fd) {
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    std::string holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return holder;
}

}  // namespace

void DataFolderLock::Fail(Status status, std::string why) {
    _status = status;
    _error = std::move(why);
}

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
    Take(dataDir);
}

void DataFolderLock::Take(const std::filesystem::path& dataDir) {
    std::error_code ec;
    if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec))
        return Fail(Status::NotAFolder, dataDir.string() + " is a file, not a folder");
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        const int why = ec.value();
        // ENOTDIR comes when a parent in the path is itself a file, which the check above does not
        // see.
        if (why == ENOTDIR || why == EEXIST)
            return Fail(Status::NotAFolder,
                        "cannot make the folder " + dataDir.string() + ": a file is in the way");
        if (IsReadOnlyError(why))
            return Fail(Status::ReadOnly, "the data folder " + dataDir.string() +
                                              " cannot be made (" + ec.message() + ")");
        return Fail(Status::Failed,
                    "cannot make the folder " + dataDir.string() + ": " + ec.message());
    }
    const std::filesystem::path path = dataDir / kFileName;
    // No O_TRUNC here: a second instance opens the file before it is refused, and must still find
    // the holder's process id in it. O_NOFOLLOW makes a symbolic link under this name an error
    // instead of locking the link's target.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool writable = true;
    if (fd < 0 && IsReadOnlyError(errno)) {
        // A lock file left in a folder made read-only still tells whether someone plays there.
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return Fail(Status::ReadOnly,
                        "the data folder " + dataDir.string() + " cannot be written");
    }
    if (fd < 0)
        return Fail(Status::Failed,
                    "cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    // The lock goes with the process, so a killed instance never leaves the folder locked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, because the calls that build the message may change errno.
        const int why = errno;
        if (why == EWOULDBLOCK) {
            const std::string holder = HolderOf(fd);
            Fail(Status::InUse, "another instance of the game" +
                                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                                    " is using the data folder " + dataDir.string());
        } else {
            Fail(Status::Failed, "cannot lock " + path.string() + ": " + std::strerror(why));
        }
        ::close(fd);
        return;
    }
    // From here the destructor closes the descriptor. It is stored before the check below, so a
    // read-only folder stays locked too.
    _fd = fd;
    // The lock file may be writable in a folder that is not, where no save could be made.
    if (!writable || ::access(dataDir.c_str(), W_OK | X_OK) != 0)
        return Fail(Status::ReadOnly, "the data folder " + dataDir.string() + " cannot be written");
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The id serves only the message a refused instance shows, so a failed write does not matter.
    // Without the truncation, "99\n" written over "12345\n" would leave "99\n45\n".
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    _status = Status::Held;
}

bool DataFolderLock::Held() const {
    return _status == Status::Held;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace platform
