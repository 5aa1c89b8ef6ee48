/*
 * Guards one record file through reads, a backup and careful replacement. Reading only reports
 * what was found; the caller judges the content and calls MarkGood or MarkUnreadable, and those
 * two flags decide what the next write does with the old file. Every write ends in WriteNow, which
 * sweeps leftovers, moves an unreadable file aside, replaces the file and records success or
 * failure.
 */
#include "platform/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/file_ops.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

constexpr const char* kAsideMark = ".unreadable-";

// Fixed-width fields from year down to second make the order of the text the order of time, which
// PruneAside relies on.
std::string Stamp(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return text;
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path) : _path(std::move(path)) {}

std::filesystem::path RecordFile::BackupPath() const {
    return _path.string() + ".bak";
}

namespace {

RecordFile::ReadResult ReadAt(const std::filesystem::path& path) {
    RecordFile::ReadResult result;
    struct stat st {};
    // lstat does not follow links, so a dangling link is not Missing. Other errors also go on to
    // the read, which supplies the reason.
    if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return result;
    std::string reason;
    if (auto bytes = Storage::ReadFile(path, &reason, RecordFile::kMaxBytes)) {
        result.status = RecordFile::Status::Read;
        result.bytes = std::move(*bytes);
    } else {
        result.status = RecordFile::Status::Unreadable;
        result.reason = std::move(reason);
    }
    return result;
}

}  // namespace

RecordFile::ReadResult RecordFile::Read() const {
    return ReadAt(_path);
}

RecordFile::ReadResult RecordFile::ReadBackup() const {
    return ReadAt(BackupPath());
}

// The two flags are never both set by these methods. With neither set, the content at the path is
// unjudged, and a write replaces it without making it the backup.
void RecordFile::MarkGood() {
    _good = true;
    _unreadable = false;
}

void RecordFile::MarkUnreadable() {
    _good = false;
    _unreadable = true;
}

bool RecordFile::Known() const {
    return _good || _unreadable;
}

bool RecordFile::Failing() const {
    return _failures.Failing();
}

void RecordFile::RemoveLeftovers() {
    // Temporary files of writers that were killed; the folder lock keeps live writers away.
    if (std::exchange(_swept, true)) return;
    std::error_code ec;
    const std::string prefix = _path.filename().string() + ".tmp-";
    for (const auto& entry : std::filesystem::directory_iterator(_path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) ::unlink(entry.path().c_str());
    }
}

void RecordFile::PruneAside() const {
    std::error_code ec;
    const std::string prefix = _path.filename().string() + kAsideMark;
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(_path.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) aside.push_back(entry.path());
    std::sort(aside.begin(), aside.end());  // the stamp sorts them oldest first
    // With five files, indexes 0 and 1 are removed and the newest three stay; with three or fewer
    // the loop does not run.
    for (std::size_t i = 0; i + kUnreadableKept < aside.size(); ++i) ::unlink(aside[i].c_str());
}

// True means that the path is free to be written. On false nothing has been moved, and WriteNow
// gives up the save rather than replace the content.
bool RecordFile::MoveAside(std::string* error) {
    struct stat st {};
    if (::lstat(_path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // nothing left to keep
        *error = "cannot look at the unreadable " + _path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = _path.string() + " is a folder; not writing over it";
        return false;
    }
    const std::string base = _path.string() + kAsideMark + Stamp(GetClock().LocalNow());
    std::filesystem::path aside = base;
    // A name already taken, such as by another move within the same second, gets "-1", then "-2",
    // up to "-99". Any error other than EEXIST ends the attempt at once.
    for (int n = 1; !file_ops::RenameNoReplace(_path, aside); ++n) {
        if (errno != EEXIST || n > 99) {
            *error = "cannot move the unreadable " + _path.string() + " aside (" +
                     std::strerror(errno) + "); not writing over it";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    GetLog().Info("Save file: the unreadable " + _path.string() + " is kept as " + aside.string());
    PruneAside();
    return true;
}

bool RecordFile::Write(const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                       std::string* error) {
    // A write handed over earlier is older: it must not land after this one.
    WaitForWrites();
    return WriteNow(bytes, flushToDisk, error);
}

bool RecordFile::WriteNow(const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                          std::string* error) {
    // Needed although Write waits for the queue first: another WriteLater can start the writer
    // thread between that wait and this lock.
    std::lock_guard lock(_writeMutex);
    std::string why;
    RemoveLeftovers();
    bool ok = true;
    if (_unreadable) {
        ok = MoveAside(&why);
        // Cleared only after the move succeeded, so a failed move is tried again at the next save.
        if (ok) _unreadable = false;
    }
    if (ok) {
        WriteOptions options;
        options.flushToDisk = flushToDisk;
        // Only a file known to be good may replace the backup. After MarkUnreadable the flag is
        // off, so the older ".bak" survives the write that follows.
        if (_good) options.keepPreviousAs = BackupPath();
        ok = Storage::WriteFileAtomic(_path, bytes, options, &why);
    }
    if (ok) {
        // What was just written counts as good, so the next write keeps it as the backup.
        _good = true;
        _failures.Succeeded("Save file: saved again after {} failed saves");
        return true;
    }
    _failures.Failed("Save file: Error: " + why +
                     "; the game goes on from memory and tries again at the next save");
    // The writer thread passes null here; its failures show only in the log and through Failing.
    if (error) *error = why;
    return false;
}

}  // namespace platform
