#pragma once
// The best-score display: counts up when the best is beaten and starts the new-best celebration
// the first time that happens in a game.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/text.h"

namespace tenfold {

class HighScore final : public engine::Component {
public:
    /// The best-score display.
    engine::Text* highScore = nullptr;
    /// Count-up steps per second.
    int CountFPS = 15;
    /// Seconds a full count-up may take.
    float Duration = 5;
    /// The score display: while the best is being beaten the best shows what it shows, so it
    /// counts with the score instead of running ahead (none: the best counts on its own).
    const engine::Text* followScore = nullptr;

    /// Subscribes to the best-score announcements.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// The best score is now `best`; `initialLoad` marks the start-up announcement.
    void OnHighScore(std::int64_t best, bool initialLoad);

private:
    void Show(std::int64_t value);
    engine::Routine FollowScore(std::int64_t previous, std::int64_t best);
    void StopCount();

    engine::RoutineId _countRoutine;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
