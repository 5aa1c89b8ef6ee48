#pragma once
// A generic tappable object: a tap bounces it and plays "Button"; the bound actions run when the
// bounce ends, and a tap during the bounce does not restart it.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/pointer.h"

namespace tenfold {

class OnTapObject final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Actions run after the bounce.
    std::vector<std::function<void()>> onTap;

    void OnPointerClick(const engine::PointerEvent& e) override;
    /// Starts the bounce unless one is running.
    void OnPress();
    /// No bounce is running.
    bool IsPressAnimationComplete() const { return _isPressAnimtaionComplete; }

private:
    bool _isPressAnimtaionComplete = true;
};

}  // namespace tenfold
