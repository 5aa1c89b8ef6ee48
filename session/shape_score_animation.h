#pragma once
// Shows the line score as a floating "+N" where the piece was placed.

#include "core/game_events.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace tenfold {

class ShapeScoreAnimation final : public engine::Component {
public:
    /// Template of the floating text (a node holding a text).
    engine::Prefab scoreText;

    /// Subscribes to the line-score notices.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Floats "+points" up from a canvas-space position and removes it when it has faded.
    void OnShowCompleteLineScore(Position position, int points);

private:
    engine::Node* _scoreText = nullptr;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
