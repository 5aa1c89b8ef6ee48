#pragma once
// The play button of the "Home" scene: press look, press effect, click, then the "Game" scene.

#include "engine/component.h"
#include "engine/image.h"
#include "engine/pointer.h"
#include "engine/routine.h"

namespace tenfold {

class HomePlayAction final : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Pressed = 1 };

    /// The button's look at rest (set by the scene).
    engine::Image* normalImage = nullptr;
    /// The button's look while held (set by the scene).
    engine::Image* clickedImage = nullptr;

    /// The button is back at rest.
    void Start() override;
    /// A press effect stopped early must not leave the button locked.
    void OnDisable() override;
    /// Shows the held look.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Shows the rest look.
    void OnPointerUp(const engine::PointerEvent& e) override;
    /// Press effect, click sound; the scene changes once the effect ends.
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// Whether no press effect is running.
    bool IsPressAnimationComplete() const { return _isPressAnimtaionComplete; }
    /// The look state.
    State GetState() const { return _homePlayState; }

private:
    engine::Routine LoadGameScene();
    void ShowPressed(bool pressed);

    bool _isPressAnimtaionComplete = true;
    State _homePlayState = State::Normal;
};

}  // namespace tenfold
