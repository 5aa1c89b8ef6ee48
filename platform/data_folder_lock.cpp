/*
 * Holds an exclusive flock on a file in the data folder for as long as the object lives. The
 * constructor either keeps the locked descriptor or leaves an error text, and the destructor
 * closes it, which releases the lock but leaves the file.
 */
#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = dataDir / kFileName;
    // No O_TRUNC: the file may hold the running instance's process id, which the message below
    // reads. O_CLOEXEC keeps programs started later from inheriting the descriptor and with it the
    // lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        _error = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
        return;
    }
    // The lock goes with the process, so a killed instance never leaves the folder locked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
                holder.pop_back();
            _error = "another instance of the game" +
                     (holder.empty() ? std::string() : " (process " + holder + ")") +
                     " is using the data folder " + dataDir.string();
        } else {
            _error = "cannot lock " + path.string() + ": " + std::strerror(why);
        }
        ::close(fd);
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or "123" written over "98765" would leave a stray digit behind. The id only
    // serves the message, so a failed write does not cost the lock.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    _fd = fd;
}

bool DataFolderLock::Held() const {
    return _fd >= 0;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace platform
