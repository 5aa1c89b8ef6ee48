// The desktop's saves leave the frame: each guarded file has a writer thread of its own.

#include <utility>

#include "platform/record_file.h"

namespace platform {

RecordFile::~RecordFile() {
    {
        std::unique_lock lock(_queueMutex);
        _queueChanged.wait(lock, [this] { return !_next && !_writing; });
        _stopping = true;
    }
    _queueChanged.notify_all();
    if (_writer.joinable()) _writer.join();
}

void RecordFile::WriteLater(std::vector<std::uint8_t> bytes, bool flushToDisk) {
    {
        std::lock_guard lock(_queueMutex);
        _next = Job{std::move(bytes), flushToDisk};
        if (!_writer.joinable()) _writer = std::thread([this] { RunWriter(); });
    }
    _queueChanged.notify_all();
}

void RecordFile::RunWriter() {
    std::unique_lock lock(_queueMutex);
    for (;;) {
        _queueChanged.wait(lock, [this] { return _next || _stopping; });
        if (!_next) return;
        Job job = std::move(*_next);
        _next.reset();
        _writing = true;
        lock.unlock();
        WriteNow(job.bytes, job.flushToDisk, nullptr);
        lock.lock();
        _writing = false;
        ++_writesDone;
        _queueChanged.notify_all();
    }
}

void RecordFile::WaitForWrites() {
    std::unique_lock lock(_queueMutex);
    _queueChanged.wait(lock, [this] { return !_next && !_writing; });
}

bool RecordFile::WritePending() const {
    std::lock_guard lock(_queueMutex);
    return _next || _writing;
}

std::uint64_t RecordFile::WritesDone() const {
    std::lock_guard lock(_queueMutex);
    return _writesDone;
}

}  // namespace platform
