#pragma once
// The reward of a completed level: a copy of the cup grows out of the bar's end, lands in the
// middle, opens with a spinning light and the "Level N Complete !" message, and a swarm of keys
// flies to the key counter. The keys are credited when the level ends; the counter shows them
// when the swarm arrives.

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/reward_key_flight.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Node;
}

namespace tenfold {

class CelebrationQueue;

class CupProgressOpenAnimation final : public engine::Component {
public:
    /// Most key copies one reward shows; larger rewards still pay in full.
    static constexpr int kMaxFlyingKeys = tenfold::kMaxFlyingKeys;
    /// Seconds the cup holds the stage, from its flight to the end of its fade: the next
    /// celebration waits until it has gone.
    static constexpr float kShowSpacing = 3.5f;
    /// The cup mark's place at the right end of the bar, in followObject's space.
    static constexpr engine::Vec3 kStartPosition{436.2f, 6, 0};

    /// The bar's layer; the copies are created under it (this node or one of its ancestors
    /// should hold the component).
    engine::Node* followObject = nullptr;
    /// Where the cup lands, in followObject's space.
    engine::Vec3 centerPosition{};
    /// The cup template: "CupNotAchieve", "CupAchieved", "LightBack", "LevelComplete" (a text).
    engine::Prefab cup;
    /// One flying key.
    engine::Prefab key;
    /// The key counter the keys fly to.
    engine::Node* targetKeyObject = nullptr;
    /// Shows the bar's rewards one after another; none: each shows at once.
    CelebrationQueue* celebrations = nullptr;

    /// Listens for cup rewards.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Credits `numberKey` × the level just completed at once (saved), then plays the reward.
    void OnTriggerProgressCupOpenAnimation(int numberKey);

    /// The cup copy of the latest reward (null before the first or after it is gone).
    engine::Node* CurrentCup() const { return _cupObject; }
    /// Key copies now flying.
    std::size_t FlyingKeys() const { return _keyObjects.size(); }

private:
    struct Copy {
        engine::Node* root = nullptr;
        engine::Node* notAchieve = nullptr;
        engine::Node* achieved = nullptr;
        engine::Node* light = nullptr;
        engine::Node* levelComplete = nullptr;
        std::int64_t completedLevel = 0;
        std::int64_t keys = 0;
    };

    // The copy's flight, once it is this reward's turn.
    void Play(int numberKey, std::int64_t completedLevel, std::int64_t keys);
    void JustOpenChest(const Copy& copy, int numberKey);
    void ShowLevelComplete(const Copy& copy);
    void ShowKeyAnimation(std::int64_t keys);
    static engine::Node* GetChildWithName(engine::Node* obj, std::string_view name);

    engine::Node* _cupNotAchieve = nullptr;
    engine::Node* _cupAchieved = nullptr;
    engine::Node* _lightBack = nullptr;
    engine::Node* _levelComplete = nullptr;
    engine::Node* _cupObject = nullptr;
    std::vector<engine::Node*> _keyObjects;
    UnshownRewards _unshown;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
