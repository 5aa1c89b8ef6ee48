#pragma once
// The name popup's confirm button: enabled once the name has at least five characters.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/pointer.h"

namespace tenfold {

class NameInputAgreeButton final : public engine::Component,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler,
                                   public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Pressed = 1 };

    engine::Image* normalImage = nullptr;
    engine::Image* clickedImage = nullptr;
    engine::Image* disableImage = nullptr;
    /// Run on every accepted tap, in order.
    std::vector<std::function<void()>> onClick;
    /// The name's length in UTF-16 code units.
    int NameInputLength = 0;
    /// The shortest name the button accepts.
    static constexpr int kShortestName = 5;

    /// Enables the button for names of kShortestName or more and shows the matching look.
    void OnNameInputValueChange();
    /// Pressed look, when enabled.
    void OnPointerDown(const engine::PointerEvent& e) override;
    /// Normal look, when enabled.
    void OnPointerUp(const engine::PointerEvent& e) override;
    /// Click sound, press punch and the actions, when enabled.
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// Whether taps are accepted.
    bool CanClick() const { return _canClick; }
    /// The current look.
    State GetState() const { return state; }

private:
    static void Show(engine::Image* image, bool shown);

    bool _canClick = false;
    bool _isPressAnimtaionComplete = true;
    State state = State::Normal;
};

}  // namespace tenfold
