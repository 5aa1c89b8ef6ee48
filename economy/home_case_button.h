#pragma once
// The home screen's case button: lights up while the keys reach the price; a tap spends them for
// rotations and starts the opening.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer.h"
#include "engine/tween.h"

namespace engine {
class Node;
}

namespace tenfold {

class HomeCaseController;

class HomeCaseButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Plays the opening.
    HomeCaseController* homeCaseController = nullptr;
    /// The spinning glow behind the case, shown while a case can be opened.
    engine::Node* lightBack = nullptr;
    /// The glow in front, shown while a case can be opened and no popup shows.
    engine::Node* lightFront = nullptr;

    /// Follows popups.
    void OnEnable() override;
    /// Stops following.
    void OnDisable() override;

    /// Lights the button (spinning) or darkens it.
    void OnCanOpenCase(bool canOpen);
    /// A tap opens a case.
    void OnPointerClick(const engine::PointerEvent& e) override;
    /// Spends the price for rotations and plays the opening, when allowed.
    void OnPress();
    /// A popup blocks the button while it shows.
    void OnPopupShow(bool isShow);

    /// The last can-open state handed in.
    bool IsCanOpenCase() const { return _isCanOpenCase; }
    /// Whether taps are accepted now.
    bool CanClickCase() const { return _canClickCase; }

private:
    void ShowLightFront();

    bool _isPressAnimtaionComplete = true;
    bool _isCanOpenCase = false;
    bool _canClickCase = true;
    engine::Tween _tween;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
