/*
 * Carries log lines to stderr, a file or memory, and thins out repeated failure messages. The
 * stream log escapes a line before writing it, while the memory log keeps the text as given and
 * may pass it on to another log. Failure reports write through the global log and keep only a
 * count of the current run. Each class guards its state with its own mutex, so worker threads may
 * share an instance.
 */
#include "platform/log.h"

#include "platform/platform.h"
#include "platform/utf8.h"

namespace platform {

std::string EscapeForLog(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // `n` is the number of bytes to copy unchanged; 0 means this one byte is escaped.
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
    // The count rises on failures that are not logged too, since Succeeded reports it. Three
    // failures and a success give one error line and one plain line with 3 in place of {}.
    if (_failures++ > 0) return false;
    GetLog().Error(line);
    return true;
}

void FailureReport::Succeeded(std::string_view line) {
    std::lock_guard lock(_mutex);
    // Without a run to end nothing is logged, so callers can report each success.
    if (_failures == 0) return;
    std::string text(line);
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(_failures));
    _failures = 0;
    GetLog().Info(text);
}

bool FailureReport::Failing() const {
    std::lock_guard lock(_mutex);
    return _failures > 0;
}

StreamLog::StreamLog(const std::string& filePath, bool toStderr) : _toStderr(toStderr) {
    // If the file cannot be opened `_file` stays null, and Write then leaves the file out.
    if (!filePath.empty()) _file = std::fopen(filePath.c_str(), "a");
}

StreamLog::~StreamLog() {
    if (_file) std::fclose(_file);
}

void StreamLog::Info(std::string_view line) {
    Write("", line);
}
void StreamLog::Error(std::string_view line) {
    Write("error: ", line);
}

void StreamLog::Write(std::string_view prefix, std::string_view raw) {
    // Escaping turns a zero byte into \x00, so the "%.*s" below does not stop early at one, and
    // the only raw line break is the one it adds.
    const std::string line = EscapeForLog(raw);
    std::lock_guard lock(_mutex);
    auto put = [&](std::FILE* out) {
        std::fprintf(out, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()),
                     line.data());
        // Flushed line by line, so what was logged before a crash has already left the process's
        // buffer.
        std::fflush(out);
    };
    if (_toStderr) put(stderr);
    if (_file) put(_file);
}

void MemoryLog::Info(std::string_view line) {
    // Add releases the mutex before the line is forwarded, so the other log is not called under
    // it.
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
}

std::vector<LogLine> MemoryLog::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<LogLine> MemoryLog::TakeNew() {
    std::lock_guard lock(_mutex);
    // `_taken` counts the lines already handed out: with 5 lines and `_taken` at 3 this copies the
    // last two, then moves the mark to 5.
    std::vector<LogLine> fresh(_lines.begin() + static_cast<std::ptrdiff_t>(_taken), _lines.end());
    _taken = _lines.size();
    return fresh;
}

bool MemoryLog::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

void MemoryLog::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
    // Must go back with the lines, or TakeNew would start past the end of the emptied list.
    _taken = 0;
}

}  // namespace platform
