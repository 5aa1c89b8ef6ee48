#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/file_ops.h"
#include "platform/record_file.h"

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

// A file-size limit (ulimit -f) must fail the write, not kill the game.
void IgnoreFileSizeSignal() {
    static const bool once = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;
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

// Gives the file at `from` the name `keep`, dropping what had that name. Swapping the names and
// unlinking is used where it works: a rename over an existing file makes ext4 write out the
// renamed file's data first, which costs a flush the caller did not ask for.
void KeepAs(const std::string& from, const std::filesystem::path& keep) {
    if (file_ops::Exchange(from, keep)) {
        ::unlink(from.c_str());
        return;
    }
    if (std::rename(from.c_str(), keep.c_str()) != 0) ::unlink(from.c_str());
}

// Puts the temporary file in the target's place, keeping the target's old file under
// `keepPreviousAs` when asked. Without a flush the names are swapped (see KeepAs); a file system
// without the swap takes the plain rename.
bool ReplaceFile(const std::string& temp, const std::filesystem::path& path,
                 const WriteOptions& options) {
    if (!options.flushToDisk) {
        if (file_ops::Exchange(temp, path)) {
            // The temporary name now holds the old file.
            if (options.keepPreviousAs.empty())
                ::unlink(temp.c_str());
            else
                KeepAs(temp, options.keepPreviousAs);
            return true;
        }
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
    }
    if (!options.keepPreviousAs.empty()) {
        // A second name for the old file first, so the target itself is never missing.
        const std::string link = temp + ".keep";
        if (file_ops::SecondName(path, link)) KeepAs(link, options.keepPreviousAs);
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

Storage::Storage(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    IgnoreFileSizeSignal();
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
}

Storage::~Storage() = default;

std::filesystem::path Storage::PathOf(std::string_view relative) const {
    return _dataDir / std::filesystem::path(relative);
}

std::string Storage::SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::vector<std::uint8_t>> Storage::ReadFile(const std::filesystem::path& path,
                                                           std::string* error,
                                                           std::size_t maxBytes) {
    // Not blocking, so a FIFO cannot hold the open; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    auto refuse = [&](const std::string& why) {
        if (error) *error = path.string() + " " + why;
        ::close(fd);
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot read " + path.string());
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(tooLarge);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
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
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return refuse(tooLarge);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                              std::string* error) {
    WriteOptions options;
    options.flushToDisk = flushToDisk;
    return WriteFileAtomic(path, bytes, options, error);
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes, const WriteOptions& options,
                              std::string* error) {
    IgnoreFileSizeSignal();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // A name of its own, so two writers never share (or truncate) one temporary file.
    std::string temp = path.string() + ".tmp-XXXXXX";
    const int fd = file_ops::CreateUnique(temp);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + path.string());
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0;
    if (!ok) SetError(error, "cannot set the mode of " + temp);
    if (ok && !(ok = WriteAll(fd, bytes.data(), bytes.size())))
        SetError(error, "cannot write " + temp);
    if (ok && options.flushToDisk && ::fsync(fd) != 0) {
        SetError(error, "cannot flush " + temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close " + temp);
        ok = false;
    }
    if (ok && !ReplaceFile(temp, path, options)) {
        SetError(error, "cannot replace " + path.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (options.flushToDisk && path.has_parent_path()) {
        // The rename itself is durable only once the folder is flushed.
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    file_ops::Written();
    return true;
}

bool Storage::AppendToFile(const std::filesystem::path& path, std::string_view text,
                           std::string* error) {
    IgnoreFileSizeSignal();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot open " + path.string());
        return false;
    }
    bool ok = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!ok) SetError(error, "cannot write " + path.string());
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close " + path.string());
        ok = false;
    }
    if (ok) file_ops::Written();
    return ok;
}

RecordFile& Storage::Record(const std::filesystem::path& path) {
    std::lock_guard lock(_recordsMutex);
    auto& slot = _records[path];
    if (!slot) slot = std::make_unique<RecordFile>(path);
    return *slot;
}

void Storage::WaitForWrites() {
    std::lock_guard lock(_recordsMutex);
    for (auto& [path, record] : _records) record->WaitForWrites();
}

std::filesystem::path Storage::DefaultDataDir() {
    return file_ops::DataFolder();
}

}  // namespace platform
