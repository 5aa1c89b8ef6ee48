#pragma once
// A file that holds the player's progress and so must never be lost: a bounded read that falls
// back to a backup of the last good copy, an unreadable file moved aside (never written over),
// and atomic writes that keep the previous good copy, with failures logged once per run of them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform {

class RecordFile {
public:
    /// Files above this are not records.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    /// How many moved-aside unreadable files are kept.
    static constexpr int kUnreadableKept = 3;

    explicit RecordFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return _path; }
    /// The copy of the last good file: the path + ".bak".
    std::filesystem::path BackupPath() const;

    enum class Status { Missing, Read, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        /// Why the file could not be read (Unreadable only).
        std::string reason;
    };
    /// Reads the file (Missing only when nothing at all is at its path; a dangling link or a
    /// FIFO is Unreadable).
    ReadResult Read() const;
    /// Reads the backup.
    ReadResult ReadBackup() const;

    /// The content just read is good: it becomes the backup at the next write.
    void MarkGood();
    /// The content at the path cannot be used: it is moved aside before anything is written.
    void MarkUnreadable();

    /// Moves an unreadable file aside if one is marked, then replaces the file atomically,
    /// keeping a good previous file as the backup. The first failure of a run is logged as
    /// "Save file: Error: " with the reason, the first success after it too.
    bool Write(const std::vector<std::uint8_t>& bytes, bool flushToDisk = true,
               std::string* error = nullptr);
    /// True once the content at the path has been judged (good or unreadable) or written.
    bool Known() const;
    /// True while the last write failed: what is in memory is newer than the file.
    bool Failing() const;

private:
    bool MoveAside(std::string* error);
    void PruneAside() const;
    void RemoveLeftovers();

    std::filesystem::path _path;
    mutable std::mutex _mutex;
    bool _good = false;        // the file at the path is a good record
    bool _unreadable = false;  // the file at the path must be moved aside before a write
    bool _swept = false;
    FailureReport _failures;
};

}  // namespace platform
