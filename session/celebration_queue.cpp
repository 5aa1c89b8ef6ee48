/*
 * Hands out turns on one shared stage, tracked as a single moment, _freeAt, from which the next
 * show may start. Show books through Reserve, then runs the callback within the call or leaves it
 * to ShowLater, a routine that sleeps for the wait. Both paths end in Started, which keeps the
 * stop callback for CutShort.
 */
#include "session/celebration_queue.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace tenfold {

// At time 10 a 2.4 s booking with 0.25 s overlap starts at once and sets _freeAt to 12.15, so
// another owner asking at 11 waits 1.15 s.
float CelebrationQueue::Reserve(const engine::Component& owner, const Booking& booking) {
    const double now = GetEngine().Time();
    // Replacing its own show, a celebration starts where that one starts: it still waits for
    // the ones ahead of it.
    const bool replaces = _holder == &owner && booking.replacesOwn;
    const double start = std::max(now, replaces ? _holderStart : _freeAt);
    _holder = &owner;
    _holderStart = start;
    _freeAt = start + booking.seconds - booking.overlap;
    return float(start - now);
}

void CelebrationQueue::Show(const engine::Component& owner, const Booking& booking,
                            std::function<void()> show, std::function<void()> stop) {
    // Nothing is booked here and `stop` is not kept, so CutShort does not reach this show.
    if (!IsActiveAndEnabled()) {
        if (show) show();
        return;
    }
    const float wait = Reserve(owner, booking);
    if (wait > 0) {
        ++_waiting;
        StartRoutine(ShowLater(wait, &owner, std::move(show), std::move(stop)));
        return;
    }
    if (show) show();
    Started(&owner, std::move(stop));
}

void CelebrationQueue::ShowIn(CelebrationQueue* queue, const engine::Component& owner,
                              const Booking& booking, std::function<void()> show,
                              std::function<void()> stop) {
    if (queue)
        queue->Show(owner, booking, std::move(show), std::move(stop));
    else if (show)
        show();
}

engine::Routine CelebrationQueue::ShowLater(float seconds, const engine::Component* owner,
                                            std::function<void()> show,
                                            std::function<void()> stop) {
    co_await engine::WaitSeconds(seconds);
    --_waiting;
    if (show) show();
    Started(owner, std::move(stop));
}

void CelebrationQueue::Started(const engine::Component* owner, std::function<void()> stop) {
    // One hide per owner: each hides whatever its owner still shows, so it is safe to call late.
    std::erase_if(_running, [owner](const Running& r) { return r.owner == owner; });
    if (stop) _running.push_back({owner, std::move(stop)});
}

void CelebrationQueue::CutShort() {
    // Stopped routines never reach their own decrement, so the count is cleared by hand.
    StopAllRoutines();
    _waiting = 0;
    const double now = GetEngine().Time();
    // Moved out first, so a stop that calls back into the queue cannot change the list being
    // walked.
    std::vector<Running> running = std::move(_running);
    _running.clear();
    for (Running& r : running) r.stop();
    _holder = nullptr;
    _holderStart = now;
    _freeAt = now;
}

// The kept stops are dropped without being called.
void CelebrationQueue::OnDisable() {
    _waiting = 0;
    _running.clear();
    _holder = nullptr;
    _holderStart = 0;
    _freeAt = 0;
}

}  // namespace tenfold
