#include "session/celebration_queue.h"

#include <algorithm>

#include "engine/engine.h"

namespace tenfold {

float CelebrationQueue::Reserve(const engine::Component& owner, float seconds) {
    const double now = GetEngine().Time();
    double start = now;
    if (_holder != &owner) start = std::max(now, _busyUntil - kOverlap);
    _holder = &owner;
    _busyUntil = start + seconds;
    return float(start - now);
}

}  // namespace tenfold
