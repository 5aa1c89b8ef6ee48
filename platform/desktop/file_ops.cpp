/*
 * Thin wrappers around Linux file calls, plus the choice of the data folder. Those that return
 * bool tell only success or failure; the reason stays in errno.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::file_ops {

// The pattern must end in XXXXXX, which is overwritten in place with the name chosen. Returns an
// open descriptor, or -1.
int CreateUnique(std::string& pattern) {
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

// Both names must exist; they swap in one step, so neither is missing at any moment.
bool Exchange(const std::string& a, const std::filesystem::path& b) {
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                     RENAME_NOREPLACE) == 0;
}

bool SecondName(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0;
}

void Written() {}

std::filesystem::path DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tenfold";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tenfold";
    return std::filesystem::current_path() / "tenfold-data";
}

}  // namespace platform::file_ops
