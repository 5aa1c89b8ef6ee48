/*
 * Turns pointer events into the button's look and actions. The look follows down and up alone; a
 * click leaves the state as it is, plays the sound, starts the punch and then runs the actions,
 * which come last because they may destroy this button.
 */
#include "ui/common_button.h"

#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void CommonButton::Start() {
    state = State::Normal;
}

void CommonButton::OnPointerDown(const engine::PointerEvent&) {
    state = State::Pressed;
    ShowImages(true);
}

void CommonButton::OnPointerUp(const engine::PointerEvent&) {
    state = State::Normal;
    ShowImages(false);
}

void CommonButton::OnPointerClick(const engine::PointerEvent&) {
    PlayButtonSound();
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
    // An action may destroy or rebuild the button's owner; run a copy.
    const std::vector<std::function<void()>> actions = onClick;
    // Calling an empty std::function would throw, so those are skipped.
    for (const auto& action : actions)
        if (action) action();
}

void CommonButton::ShowImages(bool pressed) {
    if (normalImage) normalImage->GetNode().SetActive(!pressed);
    if (clickedImage) clickedImage->GetNode().SetActive(pressed);
}

}  // namespace tenfold
