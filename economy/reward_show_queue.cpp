/*
 * Starts the first show directly and leaves later ones to a single routine, which waits out each
 * show before taking the next. _running stays true until that routine finds the deque empty.
 */
#include "economy/reward_show_queue.h"

#include <utility>

namespace tenfold {

void RewardShowQueue::Enqueue(float seconds, std::function<void()> show) {
    if (!IsActiveAndEnabled()) {
        if (show) show();
        return;
    }
    if (_running) {
        _waiting.push_back({seconds, std::move(show)});
        return;
    }
    // Nothing showing: at once, in this frame, as if there were no queue.
    _running = true;
    // _running is already set, so a show that enqueues another puts it in line instead of starting
    // a second routine.
    if (show) show();
    StartRoutine(Run(seconds));
}

void RewardShowQueue::ShowIn(RewardShowQueue* queue, float seconds, std::function<void()> show) {
    if (queue)
        queue->Enqueue(seconds, std::move(show));
    else if (show)
        show();
}

void RewardShowQueue::OnDisable() {
    _waiting.clear();
    _running = false;
}

// Shows of 1 s, 2 s and 1 s enqueued together start at 0, 1 and 3 s.
engine::Routine RewardShowQueue::Run(float seconds) {
    co_await engine::WaitSeconds(seconds);
    while (!_waiting.empty()) {
        Show next = std::move(_waiting.front());
        _waiting.pop_front();
        if (next.show) next.show();
        co_await engine::WaitSeconds(next.seconds);
    }
    _running = false;
}

}  // namespace tenfold
