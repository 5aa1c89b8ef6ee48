#pragma once
// A file that holds the player's progress and so must never be lost: a bounded read that falls
// back to a backup of the last good copy, an unreadable file moved aside (never written over),
// and atomic writes that keep the previous good copy, with failures logged once per run of them.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
    /// Finishes the write in hand first.
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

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
    /// The same write on this file's writer thread; returns at once. A newer write replaces one
    /// the thread has not begun, so only the latest record is written. In the browser, which has
    /// no threads, the write is done before it returns.
    void WriteLater(std::vector<std::uint8_t> bytes, bool flushToDisk = true);
    /// Blocks until the writer thread has nothing in hand.
    void WaitForWrites();
    /// True while a write handed over has not finished.
    bool WritePending() const;
    /// How many writes the writer thread has done (superseded ones are not counted).
    std::uint64_t WritesDone() const;
    /// True once the content at the path has been judged (good or unreadable) or written.
    bool Known() const;
    /// True while the last write failed: what is in memory is newer than the file.
    bool Failing() const;

private:
    bool WriteNow(const std::vector<std::uint8_t>& bytes, bool flushToDisk, std::string* error);
    void RunWriter();
    bool MoveAside(std::string* error);
    void PruneAside() const;
    void RemoveLeftovers();

    std::filesystem::path _path;
    std::mutex _writeMutex;                // one write at a time
    std::atomic<bool> _good{false};        // the file at the path is a good record
    std::atomic<bool> _unreadable{false};  // it must be moved aside before a write
    bool _swept = false;
    FailureReport _failures;

    struct Job {
        std::vector<std::uint8_t> bytes;
        bool flushToDisk = true;
    };
    mutable std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::optional<Job> _next;  // the latest record not yet begun
    bool _writing = false;
    bool _stopping = false;
    std::uint64_t _writesDone = 0;
    std::thread _writer;
};

}  // namespace platform
