#pragma once
// A button that answers one tap, then ignores taps until Reset.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/pointer.h"

namespace tenfold {

class ToggleButton final : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Clicked = 1 };

    /// Shown until the tap.
    engine::Image* normalImage = nullptr;
    /// Shown after the tap, until Reset.
    engine::Image* clickedImage = nullptr;
    /// Run on the answered tap, in order.
    std::vector<std::function<void()>> onClick;

    /// Starts in the normal state.
    void Start() override;
    /// In the normal state: clicked, press effect, actions, click sound, clicked look.
    void OnPointerClick(const engine::PointerEvent& e) override;
    /// Back to the normal state and look, ready for the next tap.
    void Reset();

    /// Whether the button has answered a tap since the last Reset.
    State GetState() const { return state; }

private:
    bool _isPressAnimtaionComplete = true;
    State state = State::Normal;
};

}  // namespace tenfold
