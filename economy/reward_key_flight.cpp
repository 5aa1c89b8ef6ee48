/*
 * Keys enter the record first and are shown afterwards. CreditRewardKeys returns the amount
 * credited, FlyRewardKeys sends copies to the counter for it and raises OnKeyChange on landing,
 * and UnshownRewards can raise that event early for rewards still on their way.
 */
#include "economy/reward_key_flight.h"

#include <algorithm>
#include <memory>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "platform/saturating.h"

namespace tenfold {

std::int64_t CreditRewardKeys(std::int64_t multiplier, std::int64_t level) {
    // A negative product becomes 0, so a reward cannot take keys away; 3 × 4 credits 12.
    const std::int64_t keys = std::max<std::int64_t>(platform::SaturatingMul(multiplier, level), 0);
    GameManager::OnAddKey(keys);
    return keys;
}

void FlyRewardKeys(engine::Engine& engine, const KeyFlight& flight, std::int64_t keys,
                   std::vector<engine::Node*>& flying, std::function<void()> landed) {
    const std::int64_t count = std::clamp<std::int64_t>(keys, 0, kMaxFlyingKeys);
    // With nothing to fly, the callback and the event still come, in the same order as after a
    // landing.
    if (count == 0 || !flight.followObject || !flight.key || !*flight.key) {
        if (landed) landed();
        GameEvents::OnKeyChange();
        return;
    }
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence swarm = tweens.NewSequence();
    auto batch = std::make_shared<std::vector<engine::Node*>>();
    const engine::Vec3 from = flight.centerPosition;
    for (std::int64_t i = 0; i < count; ++i) {
        engine::Node& copy = engine.Instantiate(*flight.key, *flight.followObject);
        copy.transform.localPosition = from;
        copy.transform.localScale = {0.01f, 0.01f, 0.01f};
        flying.push_back(&copy);
        batch->push_back(&copy);
        const engine::Vec3 target =
            flight.targetKeyObject ? flight.targetKeyObject->WorldPosition() : copy.WorldPosition();
        // No start time depends on i, so the copies fly together and the swarm lands after 0.05 +
        // 0.7 = 0.75 seconds.
        swarm.Insert(0.025f, tweens.LocalMove(copy, from + engine::Vec3{0, 50, 0}, 0.3f))
            .Insert(0.025f, tweens.Scale(copy, 3, 0.3f))
            .Insert(0.05f, tweens.Move(copy, target, 0.7f))
            .Insert(0.05f, tweens.Scale(copy, 0.7f, 0.7f));
    }
    // The list is captured by reference, so the caller's vector must outlive the sequence.
    swarm.OnComplete([batch, &flying, landed = std::move(landed)] {
        // Only this swarm's keys: another reward's may still be on its way.
        for (engine::Node* k : *batch) {
            std::erase(flying, k);
            k->Destroy();
        }
        if (landed) landed();
        GameEvents::OnKeyChange();
    });
}

void UnshownRewards::ShowNow() {
    if (_count == 0) return;
    // Cleared before the event, so a handler calling back in finds nothing left to show.
    _count = 0;
    GameEvents::OnKeyChange();
}

}  // namespace tenfold
