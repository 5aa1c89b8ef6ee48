#pragma once
// The tap handler of the revive offer's buttons: the click sound, then the bound actions.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/pointer.h"

namespace tenfold {

class ReviveClick final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Run on every tap, in order.
    std::vector<std::function<void()>> onClick;

    /// Raises the "Button" sound, then runs onClick.
    void OnPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace tenfold
