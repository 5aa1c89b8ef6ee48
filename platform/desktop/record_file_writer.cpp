// The desktop's saves leave the frame: each guarded file has a writer thread of its own.

#include <string>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "platform/record_file.h"

namespace platform {

// Waits until nothing is queued or being written before it asks the thread to stop, so the last
// record reaches WriteNow(). The thread is not joinable when no write was ever asked for or it
// could not be started.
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
    std::optional<Job> inPlace;
    std::string why;
    {
        std::lock_guard lock(_queueMutex);
        // There is one waiting place, not a list: a newer record replaces one not yet begun. With
        // A being written, B and then C asked for, only A and C are written.
        _next = Job{std::move(bytes), flushToDisk, GetClock().LocalNow()};
        if (!_writer.joinable()) {
            try {
                // The lock is still held, so the new thread cannot look at the queue before this
                // call lets go of it.
                _writer = _startThread([this] { RunWriter(); });
            } catch (const std::system_error& e) {
                // Nobody would take the record: it is written here instead, and no wait for it
                // is left to hang.
                inPlace = std::move(_next);
                // An optional that was moved from still holds a value, so without the reset the
                // record would count as waiting.
                _next.reset();
                _writing = true;
                why = e.what();
            }
        }
    }
    if (inPlace) {
        GetLog().Error("Save file: Error: cannot start the writer thread (" + why +
                       "); saving on this thread");
        WriteNow(inPlace->bytes, inPlace->flushToDisk, inPlace->askedAt, nullptr);
        std::lock_guard lock(_queueMutex);
        _writing = false;
        ++_writesDone;
    }
    _queueChanged.notify_all();
}

void RecordFile::RunWriter() {
    std::unique_lock lock(_queueMutex);
    for (;;) {
        _queueChanged.wait(lock, [this] { return _next || _stopping; });
        // A waiting record goes before the stop request: the thread ends only when there is
        // nothing left to take.
        if (!_next) return;
        Job job = std::move(*_next);
        _next.reset();
        _writing = true;
        // The write runs without the lock, so WriteLater() can leave the next record meanwhile and
        // does not wait for the disk.
        lock.unlock();
        {
            const BundleInUse log;  // a failed write says so
            WriteNow(job.bytes, job.flushToDisk, job.askedAt, nullptr);
        }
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

// Counts finished attempts, whether or not they succeeded; records replaced while waiting are not
// counted.
std::uint64_t RecordFile::WritesDone() const {
    std::lock_guard lock(_queueMutex);
    return _writesDone;
}

}  // namespace platform
