#include "engine/delivery_queue.h"

#include <utility>

namespace engine {

void DeliveryQueue::Post(Work work) {
    std::lock_guard lock(_mutex);
    if (!_closed) _queued.push_back(std::move(work));
}

void DeliveryQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        _running.swap(_queued);
    }
    for (auto& work : _running) work();
    _running.clear();
}

bool DeliveryQueue::Pending() {
    std::lock_guard lock(_mutex);
    return !_queued.empty();
}

void DeliveryQueue::Close() {
    std::vector<Work> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_queued);
    }
    // Destroyed outside the lock: a dropped task's captures may post again.
}

}  // namespace engine
