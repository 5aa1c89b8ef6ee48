#include "platform/storage.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Puts the temporary file in the target's place. Without a flush, swapping the two names and
// dropping the old file is several times cheaper than a rename over it, which makes ext4 write
// the new data out first; a file system without the swap takes the plain rename.
bool ReplaceFile(const std::string& temp, const std::filesystem::path& path, bool flushed) {
    if (!flushed) {
        if (::syscall(SYS_renameat2, AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(),
                      RENAME_EXCHANGE) == 0) {
            ::unlink(temp.c_str());
            return true;
        }
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

Storage::Storage(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
}

std::filesystem::path Storage::PathOf(std::string_view relative) const {
    return _dataDir / std::filesystem::path(relative);
}

std::optional<std::vector<std::uint8_t>> Storage::ReadFile(const std::filesystem::path& path,
                                                           std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read " + path.string());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                              std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) SetError(error, "cannot write " + temp);
    if (ok && flushToDisk && ::fsync(fd) != 0) {
        SetError(error, "cannot flush " + temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close " + temp);
        ok = false;
    }
    if (ok && !ReplaceFile(temp, path, flushToDisk)) {
        SetError(error, "cannot replace " + path.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (flushToDisk && path.has_parent_path()) {
        // The rename itself is durable only once the folder is flushed.
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

std::filesystem::path Storage::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tenfold";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tenfold";
    return std::filesystem::current_path() / "tenfold-data";
}

}  // namespace platform
