#include "services/desktop/document_store_worker.h"

namespace services {

DocumentStoreWorker::DocumentStoreWorker() {
    _thread = std::thread([this] {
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
}

DocumentStoreWorker::~DocumentStoreWorker() {
    Stop();
}

void DocumentStoreWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push_back(std::move(job));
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
