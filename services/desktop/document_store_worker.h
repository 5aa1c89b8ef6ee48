#pragma once
// The one thread a document store works on: jobs run in the order they were queued. Stopping
// finishes what is queued, or drops it; long jobs look at Stopping() and give up early so they
// never hold the exit.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/thread_starter.h"

namespace services {

class DocumentStoreWorker {
public:
    /// `startThread` starts the thread; when it cannot, the jobs run where they are queued.
    explicit DocumentStoreWorker(platform::ThreadStarter startThread = platform::StartSystemThread);
    /// Same as Stop.
    ~DocumentStoreWorker();
    DocumentStoreWorker(const DocumentStoreWorker&) = delete;
    DocumentStoreWorker& operator=(const DocumentStoreWorker&) = delete;

    /// Queues a job.
    void Enqueue(std::function<void()> job);
    /// Runs the queued jobs (or, with `dropQueued`, only the one under way), then ends the
    /// thread. Later jobs are dropped.
    void Stop(bool dropQueued = false);
    /// True once Stop has been called; read by long jobs on the worker.
    bool Stopping() const { return _stopping.load(); }
    /// Blocks until every job queued so far has finished.
    void WaitIdle();

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _working = false;
    bool _inPlace =
        false;  // no thread could be started  // a job has left the queue and not yet finished
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace services
