#pragma once
// The game's log: plain and error lines, nothing more.

#include <cstdio>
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

/// Writes to stderr and, when a path is given, appends to a log file too.
class StreamLog final : public Log {
public:
    explicit StreamLog(const std::string& filePath = {}, bool toStderr = true);
    ~StreamLog() override;
    void Info(std::string_view line) override;
    void Error(std::string_view line) override;

private:
    void Write(std::string_view prefix, std::string_view line);
    std::FILE* _file = nullptr;
    bool _toStderr;
    std::mutex _mutex;  // worker threads may log too
};

/// Keeps every line in memory (tests, `log` in scripts); can forward to another log.
class MemoryLog final : public Log {
public:
    explicit MemoryLog(Log* forward = nullptr) : _forward(forward) {}
    /// Forwards to a log it owns.
    explicit MemoryLog(std::unique_ptr<Log> forward)
        : _forward(forward.get()), _ownedForward(std::move(forward)) {}
    void Info(std::string_view line) override;
    void Error(std::string_view line) override;
    /// All lines so far.
    std::vector<LogLine> Lines() const;
    /// Lines written since the last call of TakeNew.
    std::vector<LogLine> TakeNew();
    /// True when some line contains the text.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    void Add(bool error, std::string_view line);
    Log* _forward;
    std::unique_ptr<Log> _ownedForward;
    std::vector<LogLine> _lines;
    size_t _taken = 0;
    mutable std::mutex _mutex;
};

}  // namespace platform
