#include "platform/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>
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

// The accepted checksums of the folder's record files; none (everything trusted) when the file is
// missing or not a checksum file.
ChecksumFile LoadChecksums(const std::filesystem::path& path, bool logDamage) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    std::string why;
    auto bytes = Storage::ReadFile(path, &why, ChecksumFile::kMaxBytes);
    std::optional<ChecksumFile> file;
    if (bytes) file = ChecksumFile::Parse(*bytes, &why);
    if (file) return std::move(*file);
    if (logDamage)
        GetLog().Error("Read file: " + path.string() + " " + why +
                       "; the files beside it are read unchecked");
    return {};
}

RecordFile::ReadResult ReadAt(const std::filesystem::path& path,
                              const std::filesystem::path& checksumPath) {
    RecordFile::ReadResult result;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return result;
    std::string reason;
    auto bytes = Storage::ReadFile(path, &reason, RecordFile::kMaxBytes);
    if (!bytes) {
        result.status = RecordFile::Status::Unreadable;
        result.reason = std::move(reason);
        return result;
    }
    result.checksum = ChecksumOf(*bytes);
    const ChecksumFile sums = LoadChecksums(checksumPath, /*logDamage=*/true);
    // A file no checksum names (one .NET wrote) is read as it is.
    if (const auto* accepted = sums.For(path.filename().string());
        accepted &&
        std::find(accepted->begin(), accepted->end(), result.checksum) == accepted->end()) {
        result.status = RecordFile::Status::Unreadable;
        result.reason = path.string() + ": does not match its checksum in " +
                        checksumPath.filename().string() + " (the file was damaged)";
        return result;
    }
    result.status = RecordFile::Status::Read;
    result.bytes = std::move(*bytes);
    return result;
}

// Keeps the newest moved-aside files of one kind by modification time (a clock that ran ahead
// once must not decide), and never the one just moved.
void PruneAside(const std::filesystem::path& file, const std::filesystem::path& justMoved) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + kAsideMark;
    std::vector<std::tuple<std::int64_t, std::string, std::filesystem::path>> others;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0 || entry.path() == justMoved)
            continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0) continue;
        const std::int64_t mtime =
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        others.emplace_back(mtime, entry.path().filename().string(), entry.path());
    }
    std::sort(others.begin(), others.end());
    for (std::size_t i = 0; i + RecordFile::kUnreadableKept <= others.size(); ++i)
        ::unlink(std::get<2>(others[i]).c_str());
}

// Moves an unreadable file out of the way under a stamped name; true when nothing is left at the
// path. A folder there is never written over.
bool MoveAside(const std::filesystem::path& path, const DateTime& askedAt, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // nothing left to keep
        *error = "cannot look at the unreadable " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = path.string() + " is a folder; not writing over it";
        return false;
    }
    const std::string base = path.string() + kAsideMark + Stamp(askedAt);
    std::filesystem::path aside = base;
    for (int n = 1; !file_ops::RenameNoReplace(path, aside); ++n) {
        if (errno != EEXIST || n > 99) {
            *error = "cannot move the unreadable " + path.string() + " aside (" +
                     std::strerror(errno) + "); not writing over it";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    file_ops::Written();
    GetLog().Info("Save file: the unreadable " + path.string() + " is kept as " + aside.string());
    PruneAside(path, aside);
    return true;
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path, ThreadStarter startThread)
    : _path(std::move(path)), _startThread(std::move(startThread)) {}

std::filesystem::path RecordFile::BackupPath() const {
    return _path.string() + ".bak";
}

std::filesystem::path RecordFile::ChecksumPath() const {
    return _path.string() + ".sum";
}

RecordFile::ReadResult RecordFile::Read() const {
    return ReadAt(_path, ChecksumPath());
}

RecordFile::ReadResult RecordFile::ReadBackup() const {
    return ReadAt(BackupPath(), ChecksumPath());
}

void RecordFile::Mark(Copy& copy, const ReadResult& read, bool usable) {
    copy.checksum.reset();
    if (read.status == Status::Missing) {
        copy.judgement = Judgement::Missing;
    } else if (read.status == Status::Read && usable) {
        copy.judgement = Judgement::Good;
        copy.checksum = read.checksum;
    } else {
        copy.judgement = Judgement::Unreadable;
    }
}

void RecordFile::Judge(const ReadResult& read, bool usable) {
    std::lock_guard lock(_writeMutex);
    Mark(_save, read, usable);
    UpdateKnown();
}

void RecordFile::JudgeBackup(const ReadResult& read, bool usable) {
    std::lock_guard lock(_writeMutex);
    Mark(_backup, read, usable);
    UpdateKnown();
}

void RecordFile::UpdateKnown() {
    _known = _save.judgement != Judgement::Unknown && _backup.judgement != Judgement::Unknown;
}

bool RecordFile::Known() const {
    return _known;
}

bool RecordFile::Failing() const {
    return _failures.Failing();
}

void RecordFile::RemoveLeftovers() {
    // Temporary files of writers that were killed; the folder lock keeps live writers away.
    if (std::exchange(_swept, true)) return;
    std::error_code ec;
    const std::string prefix = _path.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(_path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find(".tmp-") != std::string::npos &&
            name.find(kAsideMark) == std::string::npos)
            ::unlink(entry.path().c_str());
    }
}

bool RecordFile::Write(const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                       std::string* error) {
    // A write handed over earlier is older: it must not land after this one.
    WaitForWrites();
    return WriteNow(bytes, flushToDisk, GetClock().LocalNow(), error);
}

// The checksum file goes first and names both the new and the present contents of each file, so
// whichever the next start finds after a crash in between is accepted.
bool RecordFile::WriteChecksums(const Checksum& next, bool keepPrevious, bool flushToDisk,
                                std::string* error) {
    // Only this writer changes the file (the folder lock keeps others away): read it once.
    if (!_checksums) _checksums = LoadChecksums(ChecksumPath(), /*logDamage=*/false);
    ChecksumFile sums = *_checksums;
    const std::string saveName = _path.filename().string();
    const std::string backupName = BackupPath().filename().string();
    std::vector<Checksum> save{next};
    if (_save.checksum) save.push_back(*_save.checksum);
    sums.Set(saveName, std::move(save));
    if (keepPrevious) {
        std::vector<Checksum> backup{*_save.checksum};
        if (_backup.checksum) backup.push_back(*_backup.checksum);
        sums.Set(backupName, std::move(backup));
    } else if (_backup.judgement == Judgement::Good && _backup.checksum) {
        sums.Set(backupName, {*_backup.checksum});
    } else if (_backup.judgement == Judgement::Missing) {
        sums.Set(backupName, {});
    }
    if (!Storage::WriteFileAtomic(ChecksumPath(), sums.Serialize(), flushToDisk, error))
        return false;
    _checksums = std::move(sums);
    return true;
}

bool RecordFile::WriteNow(const std::vector<std::uint8_t>& bytes, bool flushToDisk,
                          const DateTime& askedAt, std::string* error) {
    std::lock_guard lock(_writeMutex);
    std::string why;
    RemoveLeftovers();
    bool ok = true;
    if (_save.judgement == Judgement::Unreadable) {
        ok = MoveAside(_path, askedAt, &why);
        if (ok) _save = {Judgement::Missing, std::nullopt};
    }
    // Only a file that was read whole, or written here, becomes the backup.
    const bool keepPrevious = ok && _save.judgement == Judgement::Good && _save.checksum;
    if (keepPrevious && _backup.judgement == Judgement::Unreadable) {
        ok = MoveAside(BackupPath(), askedAt, &why);
        if (ok) _backup = {Judgement::Missing, std::nullopt};
    }
    const Checksum next = ChecksumOf(bytes);
    if (ok) ok = WriteChecksums(next, keepPrevious, flushToDisk, &why);
    if (ok) {
        WriteOptions options;
        options.flushToDisk = flushToDisk;
        if (keepPrevious) options.keepPreviousAs = BackupPath();
        ok = Storage::WriteFileAtomic(_path, bytes, options, &why);
    }
    if (ok) {
        if (keepPrevious) _backup = _save;
        _save = {Judgement::Good, next};
        UpdateKnown();
        _failures.Succeeded("Save file: saved again after {} failed saves");
        return true;
    }
    _failures.Failed("Save file: Error: " + why +
                     "; the game goes on from memory and tries again at the next save");
    if (error) *error = why;
    return false;
}

}  // namespace platform
