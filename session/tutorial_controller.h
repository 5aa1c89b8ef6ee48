#pragma once
// The tutorial's pointing hand (moving from a piece to its target, or pulsing on one spot), the
// one short line saying what to do while it shows, and the closing "Let's start" banner. The
// hand steps aside while a piece is dragged and comes back when the piece returns to the tray.

#include "core/game_events.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/tween.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class CelebrationQueue;
class PieceTray;

class TutorialController final : public engine::Component {
public:
    /// The closing banner (a node holding a text).
    engine::Node* letsStart = nullptr;
    /// The pointing-hand image's node.
    engine::Node* hand = nullptr;
    /// The line saying what to do (a text; hidden with the hand).
    engine::Text* instruction = nullptr;
    /// The tray, whose pieces being dragged hide the hand.
    const PieceTray* shapeStorage = nullptr;
    /// The celebrations the closing banner clears away first (none: nothing to clear).
    CelebrationQueue* celebrations = nullptr;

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
    /// Hides the hand while a piece is away from the tray, shows it again when it is back.
    void Update(float dt) override;

    /// The line for a tutorial step; `pointing` is the hand pulsing on one spot (a button or a
    /// piece to tap) rather than moving from a piece to its target.
    static const char* InstructionFor(int step, bool pointing);

private:
    engine::Text* BannerText() const;

    void ShowInstruction(bool pointing);

    engine::Tween _tween;
    bool _guiding = false;    // the hand is meant to show
    bool _stepAside = false;  // hidden for a drag
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
