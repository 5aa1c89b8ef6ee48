#include "scripting/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tenfold::scripting {
namespace {

// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::optional<std::string> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::filesystem::path& path, std::string* error) {
    // Non-blocking, so opening a FIFO returns at once and is then refused by its type.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return Fail(error, std::string("cannot open: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return Fail(error, std::string("cannot read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Fail(error, "not a regular file");
    const std::string tooLarge =
        "larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) return Fail(error, tooLarge);
    // Read to the bound and one byte past it: the file may grow after the check.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (text.size() > kMaxScriptBytes) return Fail(error, tooLarge);
            text.resize(std::min(text.size() * 2, kMaxScriptBytes + 1));
        }
        const ssize_t n = ::read(file.fd, text.data() + used, text.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(error, std::string("cannot read: ") + std::strerror(errno));
        }
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    return text;
}

}  // namespace tenfold::scripting
