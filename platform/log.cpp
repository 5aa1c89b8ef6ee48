#include "platform/log.h"

#include "platform/utf8.h"

namespace platform {

std::string EscapeForLog(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::size_t n = c < 0x20 || c == 0x7F ? 0 : Utf8Length(line, i);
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

StreamLog::StreamLog(const std::string& filePath, bool toStderr) : _toStderr(toStderr) {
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
    const std::string line = EscapeForLog(raw);
    std::lock_guard lock(_mutex);
    auto put = [&](std::FILE* out) {
        std::fprintf(out, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(line.size()),
                     line.data());
        std::fflush(out);
    };
    if (_toStderr) put(stderr);
    if (_file) put(_file);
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
}

std::vector<LogLine> MemoryLog::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<LogLine> MemoryLog::TakeNew() {
    std::lock_guard lock(_mutex);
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
    _taken = 0;
}

}  // namespace platform
