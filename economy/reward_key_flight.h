#pragma once
// What the chest and cup rewards share: the keys are credited (and saved) the moment the
// reward is won, so leaving the scene loses nothing; the swarm flying to the key counter only
// shows them, and the counters catch up when it lands.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tenfold {

/// Most key copies one reward shows; larger rewards still pay in full.
inline constexpr int kMaxFlyingKeys = 30;

/// Where a swarm starts and lands.
struct KeyFlight {
    engine::Node* followObject = nullptr;
    engine::Vec3 centerPosition{};
    const engine::Prefab* key = nullptr;
    engine::Node* targetKeyObject = nullptr;
};

/// Credits multiplier × level keys (never below zero, held at the counter's limit) and saves;
/// returns the keys credited.
std::int64_t CreditRewardKeys(std::int64_t multiplier, std::int64_t level);
/// Flies one copy per key (at most kMaxFlyingKeys) to the counter; each copy is listed in
/// `flying` until it lands. On landing (at once when nothing flies) calls `landed`, then raises
/// OnKeyChange.
void FlyRewardKeys(engine::Engine& engine, const KeyFlight& flight, std::int64_t keys,
                   std::vector<engine::Node*>& flying, std::function<void()> landed = {});

/// Rewards credited whose keys have not reached the counters yet. When the game's end cuts
/// their shows short (a show still waiting is dropped and never flies), the counters are told
/// at once, so none stays behind what was credited.
class UnshownRewards {
public:
    void Credited() { ++_count; }
    void Landed() {
        if (_count > 0) --_count;
    }
    /// Raises OnKeyChange if any credited reward has not landed.
    void ShowNow();

private:
    int _count = 0;
};

}  // namespace tenfold
