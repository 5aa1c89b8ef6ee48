#pragma once
// A file that holds the player's progress and so must never be lost: a bounded read that falls
// back to a backup of the last good copy, a checksum file beside both that catches silent damage,
// an unreadable file moved aside (never written over), and atomic writes that keep the previous
// good copy, with failures logged once per run of them.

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

#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/record_checksum.h"
#include "platform/thread_starter.h"

namespace platform {

class RecordFile {
public:
    /// Files above this are not records.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    /// How many moved-aside unreadable files of each kind (save, backup) are kept.
    static constexpr int kUnreadableKept = 3;

    /// `startThread` starts the writer thread (the system's unless a test hands in another).
    explicit RecordFile(std::filesystem::path path, ThreadStarter startThread = StartSystemThread);
    /// Finishes the write in hand first.
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    /// The copy of the last good file: the path + ".bak".
    std::filesystem::path BackupPath() const;
    /// The checksums of the file and its backup: the path + ".sum".
    std::filesystem::path ChecksumPath() const;

    enum class Status { Missing, Read, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        /// Why the file could not be read (Unreadable only).
        std::string reason;
        /// Of the bytes read (Read only).
        Checksum checksum;
    };
    /// Reads the file (Missing only when nothing at all is at its path; a dangling link, a FIFO
    /// or contents that do not match the checksum file are Unreadable).
    ReadResult Read() const;
    /// Reads the backup, checked the same way.
    ReadResult ReadBackup() const;

    /// What the reader made of the file: `usable` when its contents are a good record. A good
    /// file becomes the backup at the next write; an unreadable one is moved aside first.
    void Judge(const ReadResult& read, bool usable);
    /// The same for the backup: an unreadable backup is moved aside before it is replaced.
    void JudgeBackup(const ReadResult& read, bool usable);

    /// Moves unreadable files aside if any are marked, then replaces the file atomically,
    /// keeping a good previous file as the backup (its checksum file first). The first failure of
    /// a run is logged as "Save file: Error: " with the reason, the first success after it too.
    bool Write(const std::vector<std::uint8_t>& bytes, bool flushToDisk = true,
               std::string* error = nullptr);
    /// The same write on this file's writer thread; returns at once. A newer write replaces one
    /// the thread has not begun, so only the latest record is written. In the browser, which has
    /// no threads, the write is done before it returns; so it is when the writer thread cannot
    /// be started (logged as "Save file: Error: ").
    void WriteLater(std::vector<std::uint8_t> bytes, bool flushToDisk = true);
    /// Blocks until the writer thread has nothing in hand.
    void WaitForWrites();
    /// True while a write handed over has not finished.
    bool WritePending() const;
    /// How many writes the writer thread has done (superseded ones are not counted).
    std::uint64_t WritesDone() const;
    /// True once both the file and its backup have been judged, or the file written.
    bool Known() const;
    /// True while the last write failed: what is in memory is newer than the file.
    bool Failing() const;

private:
    enum class Judgement { Unknown, Missing, Good, Unreadable };
    struct Copy {
        Judgement judgement = Judgement::Unknown;
        std::optional<Checksum> checksum;  // of a good copy's contents
    };

    /// `askedAt` stamps files moved aside: read where the write was asked for, so the writer
    /// thread never reads the clock.
    bool WriteNow(const std::vector<std::uint8_t>& bytes, bool flushToDisk, const DateTime& askedAt,
                  std::string* error);
    bool WriteChecksums(const Checksum& next, bool keepPrevious, bool flushToDisk,
                        std::string* error);
    void RunWriter();
    void RemoveLeftovers();
    static void Mark(Copy& copy, const ReadResult& read, bool usable);
    void UpdateKnown();

    std::filesystem::path _path;
    mutable std::mutex _writeMutex;  // one write at a time; guards the judgements
    Copy _save, _backup;
    std::optional<ChecksumFile> _checksums;  // as last written (or read before the first write)
    // Both copies judged; read without the write lock, which a flush to disk may hold long.
    std::atomic<bool> _known{false};
    bool _swept = false;
    FailureReport _failures;

    struct Job {
        std::vector<std::uint8_t> bytes;
        bool flushToDisk = true;
        DateTime askedAt;
    };
    mutable std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::optional<Job> _next;  // the latest record not yet begun
    bool _writing = false;
    bool _stopping = false;
    std::uint64_t _writesDone = 0;
    ThreadStarter _startThread;
    std::thread _writer;
};

}  // namespace platform
