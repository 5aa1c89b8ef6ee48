#pragma once
// The score keeper: adds every point award to the record and counts the score display up.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/text.h"

namespace tenfold {

class Score final : public engine::Component {
public:
    /// The score display.
    engine::Text* scoreText = nullptr;
    /// Count-up steps per second.
    int CountFPS = 15;
    /// Seconds a full count-up may take.
    float Duration = 5;

    /// Subscribes to the point awards and the record announcement.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Adds points to the record, counts the display up to the new score and saves a new best.
    void GetScore(int points);

private:
    void OnGameDataLoaded();
    void StopCount();

    engine::RoutineId _countRoutine;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
