#pragma once
// Celebrations take turns: the new-best emblem and the combo badge show over the same part of
// the board, so each books its time here and starts when the other's has ended (less a short
// overlap). Alone, a celebration starts at once, as before.

#include "engine/component.h"

namespace tenfold {

class CelebrationQueue final : public engine::Component {
public:
    /// Seconds a celebration may start before the one ahead has quite ended.
    static constexpr float kOverlap = 0.25f;

    /// Books `seconds` of the stage for `owner` and returns how long it must wait first (0: start
    /// now). A celebration replacing its own earlier one never waits for it.
    float Reserve(const engine::Component& owner, float seconds);

private:
    const engine::Component* _holder = nullptr;
    double _busyUntil = 0;
};

}  // namespace tenfold
