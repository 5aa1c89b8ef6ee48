/*
 * A button that accepts one click and then ignores more until Reset puts back the normal state and
 * image. Start resets the state alone and leaves the images as they are.
 */
#include "ui/toggle_button.h"

#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void ToggleButton::Start() {
    state = State::Normal;
}

void ToggleButton::OnPointerClick(const engine::PointerEvent&) {
    if (state != State::Normal) return;
    // Set before the actions run, so a click raised from inside one is turned away.
    state = State::Clicked;
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
    const std::vector<std::function<void()>> actions = onClick;
    for (const auto& action : actions)
        if (action) action();
    PlayButtonSound();
    if (normalImage) normalImage->GetNode().SetActive(false);
    if (clickedImage) clickedImage->GetNode().SetActive(true);
}

void ToggleButton::Reset() {
    state = State::Normal;
    if (normalImage) normalImage->GetNode().SetActive(true);
    if (clickedImage) clickedImage->GetNode().SetActive(false);
}

}  // namespace tenfold
