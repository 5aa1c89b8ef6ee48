#pragma once
// The one way back to the main thread: any thread hands work over, the engine runs it at the
// start of its next frame. Work handed over once the engine is gone is dropped, so a late
// completion never reaches a destroyed engine.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class DeliveryQueue {
public:
    using Work = std::function<void()>;
    DeliveryQueue() = default;
    DeliveryQueue(const DeliveryQueue&) = delete;
    DeliveryQueue& operator=(const DeliveryQueue&) = delete;

    /// Queues work; safe from any thread. Dropped once closed.
    void Post(Work work);
    /// Runs the work queued so far, in order (work it queues waits for the next drain).
    void Drain();
    /// True while work waits for the next drain.
    bool Pending();
    /// Drops the queued work and every later post.
    void Close();

private:
    std::mutex _mutex;
    std::vector<Work> _queued, _running;
    bool _closed = false;
};

}  // namespace engine
