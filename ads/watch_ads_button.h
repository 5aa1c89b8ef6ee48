#pragma once
// The pressable button that starts a rewarded video.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/image.h"
#include "engine/pointer.h"

namespace tenfold {

class WatchAdsButton final : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Pressed = 1, Disable = 2 };

    engine::Image* normalImage = nullptr;
    engine::Image* clickedImage = nullptr;
    /// Never shown by the game.
    engine::Image* disableImage = nullptr;
    /// Raised on every tap.
    engine::Event<> onClick;

    /// Normal look, disabled look hidden.
    void Start() override;
    /// Pressed look.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Normal look.
    void OnPointerUp(const engine::PointerEvent& e) override;
    /// Click sound, punch (unless one runs), then onClick.
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// The current look.
    State GetState() const { return state; }

private:
    static void Show(engine::Image* image, bool shown);

    State state = State::Normal;
    bool _isPressAnimtaionComplete = true;
};

}  // namespace tenfold
