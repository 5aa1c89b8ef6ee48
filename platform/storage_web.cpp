// The data folder in the browser: plain files in the page's memory file system, mirrored to
// IndexedDB after every write.

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_sync_web.h"
#include "platform/storage.h"

extern "C" void tenfold_sync_data();  // tenfold_library.js

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

}  // namespace

void RequestDataSync() {
    tenfold_sync_data();
}

Storage::Storage(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
}

std::filesystem::path Storage::PathOf(std::string_view relative) const {
    return _dataDir / std::filesystem::path(relative);
}

std::optional<std::vector<std::uint8_t>> Storage::ReadFile(const std::filesystem::path& path,
                                                           std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

// The page's file system lives in memory, so there is no flush to ask for; the rename still keeps
// a half-written file from ever standing in the target's place, and the sync after it carries the
// whole file to IndexedDB.
bool Storage::WriteFileAtomic(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes, bool, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string temp = path.string() + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        SetError(error, "cannot create " + temp);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok) SetError(error, "cannot write " + temp);
    if (std::fclose(file) != 0 && ok) {
        SetError(error, "cannot close " + temp);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path.string());
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    RequestDataSync();
    return true;
}

std::filesystem::path Storage::DefaultDataDir() {
    return kWebDataDir;
}

}  // namespace platform
