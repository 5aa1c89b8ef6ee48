#pragma once
// The tutorial's pointing hand (moving from a piece to its target, or pulsing on one spot) and
// the closing "Let's start" banner.

#include "core/game_events.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/tween.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class TutorialController final : public engine::Component {
public:
    /// The closing banner (a node holding a text).
    engine::Node* letsStart = nullptr;
    /// The pointing-hand image's node.
    engine::Node* hand = nullptr;

    /// Subscribes to the hand and banner notices.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Shows the hand moving from `from` to `to` (canvas space), over and over.
    void OnShowHand(Position from, Position to);
    /// Shows the hand at `position` shrinking to 0.8 over and over.
    void OnPunchHand(Position position);
    /// Stops and hides the hand.
    void OnHideHand();
    /// Pops the banner in while its text fades in.
    void OnShowLetsStart();
    /// Hides the banner.
    void OnHideLetsStart();

private:
    engine::Text* BannerText() const;

    engine::Tween _tween;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
