#pragma once
// Shows the rewards of the progress bar one after another. One award can pass several marks
// (both chests, a level end, the next level's chest); their keys are credited at once, but their
// chests and cups would otherwise all land on the same spot together. Each show starts when the
// one before has landed and begun to fade.

#include <deque>
#include <functional>

#include "engine/component.h"
#include "engine/routine.h"

namespace tenfold {

class RewardShowQueue final : public engine::Component {
public:
    /// Starts `show` now when nothing is showing, else after the shows queued before it; the
    /// next one waits `seconds` (scaled game time) after this one starts.
    void Enqueue(float seconds, std::function<void()> show);
    /// Through `queue` when there is one, else at once.
    static void ShowIn(RewardShowQueue* queue, float seconds, std::function<void()> show);
    /// Shows waiting for their turn.
    std::size_t Waiting() const { return _waiting.size(); }

    /// A queue stopped by hiding forgets its shows: their rewards were credited already.
    void OnDisable() override;

private:
    struct Show {
        float seconds;
        std::function<void()> show;
    };
    engine::Routine Run(float seconds);

    std::deque<Show> _waiting;
    bool _running = false;
};

}  // namespace tenfold
