#pragma once
// Celebrations take turns: the new-best emblem, the combo badge, a chest and the cup's "Level N
// Complete !" show over the same part of the board, so each books its time here and starts when
// the one ahead has gone: one at a time. Alone, a celebration starts at once. The rewards behind
// a show are credited before it is booked: only the show waits. A banner (no more moves, the
// tutorial's last words) clears the stage before it shows.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace tenfold {

class CelebrationQueue final : public engine::Component {
public:
    /// Seconds a celebration may start before the one ahead has ended: none, since even a
    /// fading badge under the next one reads as a stack.
    static constexpr float kOverlap = 0;

    struct Booking {
        /// Seconds the show holds the stage.
        float seconds = 0;
        /// Seconds of it the next show may overlap.
        float overlap = kOverlap;
        /// A show replacing its owner's earlier one (a new combo) never waits for it; one that
        /// does not (a second chest) queues behind it like any other.
        bool replacesOwn = true;
    };

    /// Books the stage for `owner` and returns how long it must wait first (0: start now).
    float Reserve(const engine::Component& owner, const Booking& booking);
    /// Runs `show` at its turn: now when the stage is free (in this frame), else later. `stop`
    /// hides whatever its owner still shows when the game's end cuts it short; it must be safe
    /// to call after the show has ended.
    void Show(const engine::Component& owner, const Booking& booking, std::function<void()> show,
              std::function<void()> stop = {});
    /// Through `queue` when there is one, else at once.
    static void ShowIn(CelebrationQueue* queue, const engine::Component& owner,
                       const Booking& booking, std::function<void()> show,
                       std::function<void()> stop = {});
    /// A banner takes the stage: the running shows are cleared away at once (their stops run
    /// now, before the banner's first frame) and the waiting ones are dropped.
    void CutShort();
    /// Shows waiting for their turn.
    std::size_t Waiting() const { return _waiting; }

    /// A queue stopped by hiding forgets its shows: their rewards were credited already.
    void OnDisable() override;

private:
    struct Running {
        const engine::Component* owner;
        std::function<void()> stop;
    };
    engine::Routine ShowLater(float seconds, const engine::Component* owner,
                              std::function<void()> show, std::function<void()> stop);
    void Started(const engine::Component* owner, std::function<void()> stop);

    const engine::Component* _holder = nullptr;
    double _holderStart = 0;
    double _freeAt = 0;
    std::size_t _waiting = 0;
    std::vector<Running> _running;
};

}  // namespace tenfold
