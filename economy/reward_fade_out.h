#pragma once
// The end every opening (case, chest, cup) shares: the opened look and its light fade away.

#include <functional>

namespace engine {
class Node;
class TweenManager;
}  // namespace engine

namespace tenfold {

/// Fades `opened` and `light` out over one second while the light goes on turning, then runs
/// `done`; either node may be null.
void FadeOutOpenedReward(engine::TweenManager& tweens, engine::Node* light, engine::Node* opened,
                         std::function<void()> done);

}  // namespace tenfold
