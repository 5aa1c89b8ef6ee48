#include "services/desktop/document_store_worker.h"

#include <string>
#include <system_error>

#include "platform/platform.h"

namespace services {

DocumentStoreWorker::DocumentStoreWorker(platform::ThreadStarter startThread) {
    try {
        _thread = startThread([this] {
            std::unique_lock lock(_mutex);
            for (;;) {
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                if (_jobs.empty()) break;
                auto job = std::move(_jobs.front());
                _jobs.pop_front();
                _working = true;
                lock.unlock();
                job();
                lock.lock();
                _working = false;
                if (_jobs.empty()) _idle.notify_all();
            }
            _idle.notify_all();
        });
    } catch (const std::system_error& e) {
        // Slower, but every job still finishes and reports: none waits for a thread that never
        // came.
        _inPlace = true;
        platform::GetLog().Error(std::string("Documents: cannot start the worker thread (") +
                                 e.what() + "); working on the caller's thread");
    }
}

DocumentStoreWorker::~DocumentStoreWorker() {
    Stop();
}

void DocumentStoreWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        if (!_inPlace) {
            _jobs.push_back(std::move(job));
            job = nullptr;
        }
    }
    if (job) {
        job();
        return;
    }
    _wake.notify_one();
}

void DocumentStoreWorker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_working; });
}

void DocumentStoreWorker::Stop(bool dropQueued) {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        if (dropQueued) _jobs.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

}  // namespace services
