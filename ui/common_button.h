#pragma once
// The generic button: pressed look while held, press effect, click sound and its actions.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/pointer.h"

namespace tenfold {

class CommonButton final : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Pressed = 1 };

    /// Shown while the button is up.
    engine::Image* normalImage = nullptr;
    /// Shown while the button is held.
    engine::Image* clickedImage = nullptr;
    /// Run on every tap, in order.
    std::vector<std::function<void()>> onClick;

    /// Starts in the normal state.
    void Start() override;
    /// Pressed look.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Normal look.
    void OnPointerUp(const engine::PointerEvent& e) override;
    /// Click sound, press effect, then the actions.
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// The current look.
    State GetState() const { return state; }

private:
    void ShowImages(bool pressed);

    bool _isPressAnimtaionComplete = true;
    State state = State::Normal;
};

}  // namespace tenfold
