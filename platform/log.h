#pragma once
// The game's log: plain and error lines, nothing more.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Receives every log line of the game.
class Log {
public:
    virtual ~Log() = default;
    /// Writes a plain line.
    virtual void Info(std::string_view line) = 0;
    /// Writes an error line.
    virtual void Error(std::string_view line) = 0;
};

/// The line as it may reach a terminal or a file: control characters and bytes that are not
/// UTF-8 become escapes (\n, \xNN), so outside text can neither forge a line nor pass raw bytes.
std::string EscapeForLog(std::string_view line);

/// How large a log file grows before it is rotated, and how many earlier ones are kept.
inline constexpr std::uintmax_t kMaxLogFileBytes = 1024 * 1024;
inline constexpr int kKeptLogFiles = 3;

/// Moves `path` to `path`.1, `path`.1 to `path`.2 and so on, dropping the one past `kept`.
/// False when the file could not be moved (it then grows on).
bool RotateLogFiles(const std::filesystem::path& path, int kept = kKeptLogFiles);
/// Rotates `path` first when it has reached `maxBytes`; for files appended to line by line.
void RotateLogFileIfFull(const std::filesystem::path& path,
                         std::uintmax_t maxBytes = kMaxLogFileBytes);

/// One kind of write that can keep failing (the save, analytics): the first failure of a run is
/// logged, the rest of the run is not, and the first success after it says so.
class FailureReport {
public:
    /// Logs `line` as an error when this starts a run of failures; true when it did.
    bool Failed(std::string_view line);
    /// Ends a run of failures, logging the line with the run's length ({} stands for it).
    void Succeeded(std::string_view line);
    bool Failing() const;

private:
    mutable std::mutex _mutex;
    int _failures = 0;
};

/// One captured line, for tests and the script runner.
struct LogLine {
    bool error = false;
    std::string text;
};

/// Appends every line to a log file when a path is given (rotated at kMaxLogFileBytes, the
/// last kKeptLogFiles kept) and writes to stderr: only error lines when there is a file, which
/// keeps the rest, every line when there is none.
class StreamLog final : public Log {
public:
    explicit StreamLog(const std::string& filePath = {}, bool toStderr = true,
                       std::uintmax_t maxFileBytes = kMaxLogFileBytes);
    ~StreamLog() override;
    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    void Write(bool error, std::string_view line);
    std::string _path;
    std::FILE* _file = nullptr;
    std::uintmax_t _fileBytes = 0;
    std::uintmax_t _maxFileBytes;
    bool _toStderr;
    std::mutex _mutex;  // worker threads may log too
};

/// Keeps every line in memory (tests, `log` in scripts); can forward to another log.
class MemoryLog final : public Log {
public:
    /// Lines held at most once KeepOnlyUntaken is on; older ones are dropped and counted.
    static constexpr std::size_t kMaxUntakenLines = 10000;

    explicit MemoryLog(Log* forward = nullptr) : _forward(forward) {}
    /// Forwards to a log it owns.
    explicit MemoryLog(std::unique_ptr<Log> forward)
        : _forward(forward.get()), _ownedForward(std::move(forward)) {}
    void Info(std::string_view line) override;
    void Error(std::string_view line) override;
    /// All lines so far.
    std::vector<LogLine> Lines() const;
    /// Lines written since the last call of TakeNew; when lines were dropped, a first line
    /// says how many.
    std::vector<LogLine> TakeNew();
    /// From now on keeps only lines TakeNew has not handed out, at most `maxLines` of them, so
    /// a long run holds no more than its reader has yet to see.
    void KeepOnlyUntaken(std::size_t maxLines = kMaxUntakenLines);
    /// True when some line contains the text.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    void Add(bool error, std::string_view line);
    Log* _forward;
    std::unique_ptr<Log> _ownedForward;
    std::deque<LogLine> _lines;
    std::size_t _taken = 0;
    std::size_t _keepAtMost = 0;  // zero: every line is kept
    std::size_t _dropped = 0;
    mutable std::mutex _mutex;
};

}  // namespace platform
