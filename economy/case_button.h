#pragma once
// The game screen's case button: a "Keys: count/price" label, lit while the keys reach the
// price; a tap spends them for rotations and starts the opening, which it waits for.

#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer.h"
#include "engine/tween.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class OpenCaseHandler;

class CaseButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Plays the opening.
    OpenCaseHandler* openCaseHandler = nullptr;
    /// The spinning glow, shown while a case can be opened.
    engine::Node* lightBack = nullptr;
    /// The "Keys: count/price" label.
    engine::Text* keyNumber = nullptr;

    /// Refreshes the label and the lit state, and again whenever the record is read.
    void OnEnable() override;
    /// Stops following record loads.
    void OnDisable() override;
    /// Refreshes, and hands its running-animation event to the opener.
    void Start() override;

    /// Lights the button (spinning) or darkens it.
    void OnCanOpenCase(bool canOpen);
    /// The opener started (true) or finished (false); taps wait for the end.
    void IsRunningAnimation(bool isRunning);
    /// A tap opens a case.
    void OnPointerClick(const engine::PointerEvent& e) override;
    /// Spends the price for rotations and plays the opening, when allowed.
    void OnPress();

    /// The last can-open state handed in.
    bool IsCanOpenCase() const { return _isCanOpenCase; }
    /// Whether taps are accepted now.
    bool CanClickCase() const { return _canClickCase; }

private:
    void Refresh();

    bool _isPressAnimtaionComplete = true;
    bool _isCanOpenCase = false;
    bool _canClickCase = true;
    engine::Tween _tween;
    // Shared with the opener, which holds it weakly and so never outlives it.
    std::shared_ptr<engine::Event<bool>> _listener = std::make_shared<engine::Event<bool>>();
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
