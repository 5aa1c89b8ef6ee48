/*
 * Gates the confirm button's presses on the name's length. The owner sets NameInputLength and then
 * calls OnNameInputValueChange, the one place that updates the enabled flag; the pointer handlers
 * ignore input while it is off.
 */
#include "online/name_input_agree_button.h"

#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void NameInputAgreeButton::Show(engine::Image* image, bool shown) {
    if (image) image->GetNode().SetActive(shown);
}

void NameInputAgreeButton::OnNameInputValueChange() {
    _canClick = NameInputLength >= kShortestName;
    Show(normalImage, _canClick);
    Show(disableImage, !_canClick);
    Show(clickedImage, false);
}

void NameInputAgreeButton::OnPointerDown(const engine::PointerEvent&) {
    if (!_canClick) return;
    state = State::Pressed;
    Show(normalImage, false);
    Show(clickedImage, true);
}

void NameInputAgreeButton::OnPointerUp(const engine::PointerEvent&) {
    if (!_canClick) return;
    state = State::Normal;
    Show(clickedImage, false);
    Show(normalImage, true);
}

void NameInputAgreeButton::OnPointerClick(const engine::PointerEvent&) {
    if (!_canClick) return;
    PlayButtonSound();
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
    // The copy keeps the loop valid if an action changes onClick while it runs.
    const std::vector<std::function<void()>> actions = onClick;
    for (const auto& action : actions)
        if (action) action();
}

}  // namespace tenfold
