// The data folder in the browser: plain files in the page's memory file system, mirrored to
// IndexedDB after every write. That file system has no hard links and no renameat2, and a page
// runs one thread, so the steps that need them are done in two plain steps.

#include "platform/file_ops.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/web/data_sync.h"

extern "C" void tenfold_sync_data();  // tenfold_library.js

namespace platform {

void RequestDataSync() {
    tenfold_sync_data();
}

namespace file_ops {

int CreateUnique(std::string& pattern) {
    return ::mkstemp(pattern.data());
}

bool Exchange(const std::string&, const std::filesystem::path&) {
    errno = ENOSYS;
    return false;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Nothing else runs between the look and the rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SecondName(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) errno = ec.value();
    return !ec;
}

void Written() {
    RequestDataSync();
}

std::filesystem::path DataFolder() {
    return kWebDataDir;
}

}  // namespace file_ops
}  // namespace platform
