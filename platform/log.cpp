/*
 * Writes log lines to files, stderr or memory, and keeps repeated failures from flooding them.
 * StreamLog escapes a line, then under its lock prints it and appends it to the file, rotating
 * first when the line would pass the size limit. MemoryLog stores the line as given before
 * forwarding it, and a reader collects new lines with TakeNew. FailureReport sits in front of the
 * global log and counts a run of failures, so that only its start and end are written.
 */
#include "platform/log.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/utf8.h"

namespace platform {

std::string EscapeForLog(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Zero means the byte at i is escaped alone; otherwise n bytes are copied as one
        // character. Byte 0x1B becomes \x1b.
        std::size_t n = c < 0x20 || c == 0x7F ? 0 : Utf8Length(line, i);
        // U+0080 to U+009F are control characters too (a terminal reads U+009B as CSI).
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0) n = 0;
        if (n > 0) {
            out.append(line.substr(i, n));
            i += n;
            continue;
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        ++i;
    }
    return out;
}

bool FailureReport::Failed(std::string_view line) {
    std::lock_guard lock(_mutex);
    // Later failures of the run are still counted, for the number Succeeded reports.
    if (_failures++ > 0) return false;
    GetLog().Error(line);
    return true;
}

void FailureReport::Succeeded(std::string_view line) {
    std::lock_guard lock(_mutex);
    if (_failures == 0) return;
    std::string text(line);
    // Only the first {} is filled in: after three failures "saved after {} tries" becomes "saved
    // after 3 tries".
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(_failures));
    _failures = 0;
    GetLog().Info(text);
}

bool FailureReport::Failing() const {
    std::lock_guard lock(_mutex);
    return _failures > 0;
}

bool RotateLogFiles(const std::filesystem::path& path, int kept) {
    std::error_code ec;
    auto numbered = [&path](int n) {
        return std::filesystem::path(path.string() + "." + std::to_string(n));
    };
    std::filesystem::remove(numbered(kept), ec);
    // Works from the oldest down so that no file is overwritten before it has moved: with three
    // kept, .3 is removed, .2 becomes .3, then .1 becomes .2. Gaps in the numbering are normal, so
    // errors here don't affect the result.
    for (int n = kept - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (kept < 1) {
        std::filesystem::remove(path, ec);
        return !ec;
    }
    ec.clear();
    std::filesystem::rename(path, numbered(1), ec);
    return !ec;
}

void RotateLogFileIfFull(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file gives an error code and is left alone.
    if (!ec && size >= maxBytes) RotateLogFiles(path);
}

StreamLog::StreamLog(const std::string& filePath, bool toStderr, std::uintmax_t maxFileBytes)
    : _path(filePath), _maxFileBytes(maxFileBytes), _toStderr(toStderr) {
    if (_path.empty()) return;
    RotateLogFileIfFull(_path, _maxFileBytes);
    _file = std::fopen(_path.c_str(), "a");
    std::error_code ec;
    // Counts what earlier runs left in the file towards the limit.
    if (_file) _fileBytes = std::filesystem::file_size(_path, ec);
}

StreamLog::~StreamLog() {
    if (_file) std::fclose(_file);
}

void StreamLog::Info(std::string_view line) {
    Write(false, line);
}
void StreamLog::Error(std::string_view line) {
    Write(true, line);
}

void StreamLog::Write(bool error, std::string_view raw) {
    std::string line = error ? "error: " : "";
    line.append(EscapeForLog(raw)).push_back('\n');
    std::lock_guard lock(_mutex);
    auto put = [&](std::FILE* out) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
    };
    // The file keeps every line; the terminal only what a player should look at.
    if (_toStderr && (error || !_file)) put(stderr);
    if (!_file) return;
    // With a limit of 100 and 90 bytes written, a 20-byte line rotates first. An empty file takes
    // even a line above the limit, as rotating would not make it fit.
    if (_fileBytes > 0 && _fileBytes + line.size() > _maxFileBytes) {
        // Closed and reopened because an open stream would follow the renamed file. If the move
        // failed, appending continues in the old file and the count restarts, so the next attempt
        // comes after about another full limit.
        std::fclose(_file);
        RotateLogFiles(_path);
        _file = std::fopen(_path.c_str(), "a");
        _fileBytes = 0;
        if (!_file) return;
    }
    put(_file);
    _fileBytes += line.size();
}

void MemoryLog::Info(std::string_view line) {
    Add(false, line);
    if (_forward) _forward->Info(line);
}

void MemoryLog::Error(std::string_view line) {
    Add(true, line);
    if (_forward) _forward->Error(line);
}

void MemoryLog::Add(bool error, std::string_view line) {
    std::lock_guard lock(_mutex);
    _lines.push_back({error, std::string(line)});
    // While a limit is set _taken stays 0, so dropping the front line can't shift it.
    if (_keepAtMost > 0 && _lines.size() > _keepAtMost) {
        _lines.pop_front();
        ++_dropped;
    }
}

std::vector<LogLine> MemoryLog::Lines() const {
    std::lock_guard lock(_mutex);
    return {_lines.begin(), _lines.end()};
}

std::vector<LogLine> MemoryLog::TakeNew() {
    std::lock_guard lock(_mutex);
    std::vector<LogLine> fresh;
    if (_dropped > 0) {
        std::string note = std::to_string(_dropped);
        note.append(" earlier lines dropped");
        fresh.push_back({false, std::move(note)});
        _dropped = 0;
    }
    // Without a limit, _taken is the index of the first line not yet handed out; with one, the
    // lines are removed once copied. With a limit of 2 and three lines added, the result is the
    // note about 1 dropped line, then the last two.
    fresh.insert(fresh.end(), _lines.begin() + static_cast<std::ptrdiff_t>(_taken), _lines.end());
    if (_keepAtMost > 0) {
        _lines.clear();
        _taken = 0;
    } else {
        _taken = _lines.size();
    }
    return fresh;
}

void MemoryLog::KeepOnlyUntaken(std::size_t maxLines) {
    std::lock_guard lock(_mutex);
    // At least 1, because zero would mean no limit.
    _keepAtMost = std::max<std::size_t>(1, maxLines);
    // Lines already handed out go without being counted as dropped.
    _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(_taken));
    _taken = 0;
    while (_lines.size() > _keepAtMost) {
        _lines.pop_front();
        ++_dropped;
    }
}

bool MemoryLog::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    // Searches only the lines still held, not those dropped or removed by TakeNew.
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Leaves the limit set by KeepOnlyUntaken in force.
void MemoryLog::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
    _taken = 0;
    _dropped = 0;
}

}  // namespace platform
