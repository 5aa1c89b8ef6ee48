#pragma once
// The new-best emblem: pops in with a firework and the reward sound, then goes away.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace engine {
class Node;
}

namespace tenfold {

class CelebrationQueue;

class NewBestAnimation final : public engine::Component {
public:
    /// Template of the emblem; holds a child named "FireworkStar".
    engine::Prefab newBestObject;
    /// Where the emblem waits its turn behind other celebrations (none: it shows at once).
    CelebrationQueue* celebrations = nullptr;
    /// Seconds the emblem shows.
    static constexpr float kShowSeconds = 2.0f;

    /// Subscribes to the new-best notice.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Shows a new emblem for two seconds.
    void OnNewBest();
    /// The emblem being shown, or null.
    engine::Node* Emblem() const { return _newBestObject; }

private:
    void ShowEmblem();
    engine::Routine ShowFirework(engine::Node* emblem, engine::Node* firework);

    engine::Node* _newBestObject = nullptr;
    engine::Node* _firework = nullptr;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
