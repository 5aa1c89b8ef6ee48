#pragma once
// The reward of a chest mark: a copy of the chest grows out of its mark, lands in the middle,
// opens with a spinning light, and a swarm of keys flies to the key counter. The keys are
// credited when the chest is won; the counter shows them when the swarm arrives.

#include <cstdint>
#include <string>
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

class ChestProgressOpenAnimation final : public engine::Component {
public:
    /// Most key copies one reward shows; larger rewards still pay in full.
    static constexpr int kMaxFlyingKeys = tenfold::kMaxFlyingKeys;
    /// Seconds a chest holds the stage, from its flight to the end of its fade: the next
    /// celebration waits until it has gone.
    static constexpr float kShowSpacing = 3.2f;

    /// The bar's layer; the copies are created under it (this node or one of its ancestors
    /// should hold the component, so the copies go with it).
    engine::Node* followObject = nullptr;
    /// Where the chest lands, in followObject's space.
    engine::Vec3 centerPosition{};
    /// The chest template: children "ChestNotOpen", "ChestOpened", "LightBack".
    engine::Prefab chest;
    /// One flying key.
    engine::Prefab key;
    /// The key counter the keys fly to.
    engine::Node* targetKeyObject = nullptr;
    /// Shows the bar's rewards one after another; none: each shows at once.
    CelebrationQueue* celebrations = nullptr;

    /// Listens for chest rewards.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Credits the named chest's `numberKey` × level keys at once (saved), then plays it.
    void OnTriggerProgressChestOpenAnimation(const std::string& chestName, int numberKey);
    /// The chest mark's place on the bar, by the mark's name.
    static engine::Vec3 GetStartPositionByChestName(std::string_view chestName);

    /// The chest copy of the latest reward (null before the first or after it is gone).
    engine::Node* CurrentChest() const { return _chestObject; }
    /// Key copies now flying.
    std::size_t FlyingKeys() const { return _keyObjects.size(); }

private:
    struct Copy {
        engine::Node* root = nullptr;
        engine::Node* notOpen = nullptr;
        engine::Node* opened = nullptr;
        engine::Node* light = nullptr;
    };

    // The copy's flight, once it is this reward's turn.
    void Play(const std::string& chestName, int numberKey, std::int64_t keys);
    void JustOpenChest(const Copy& copy, int numberKey, std::int64_t keys);
    void ShowKeyAnimation(std::int64_t keys);
    static engine::Node* GetChildWithName(engine::Node* obj, std::string_view name);

    engine::Node* _chestNotOpen = nullptr;
    engine::Node* _chestOpen = nullptr;
    engine::Node* _lightBack = nullptr;
    engine::Node* _chestObject = nullptr;
    std::vector<engine::Node*> _keyObjects;
    UnshownRewards _unshown;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
