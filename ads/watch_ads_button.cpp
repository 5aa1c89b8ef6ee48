/*
 * Follows the pointer with two images: a press swaps normal for clicked, and a release swaps them
 * back. A click changes neither the state nor the images; it plays its feedback and raises onClick
 * last.
 */
#include "ads/watch_ads_button.h"

#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void WatchAdsButton::Start() {
    state = State::Normal;
    Show(disableImage, false);
    Show(normalImage, true);
}

void WatchAdsButton::OnPointerDown(const engine::PointerEvent&) {
    state = State::Pressed;
    Show(normalImage, false);
    Show(clickedImage, true);
}

void WatchAdsButton::OnPointerUp(const engine::PointerEvent&) {
    state = State::Normal;
    Show(normalImage, true);
    Show(clickedImage, false);
}

void WatchAdsButton::OnPointerClick(const engine::PointerEvent&) {
    PlayButtonSound();
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
    onClick.Raise();
}

void WatchAdsButton::Show(engine::Image* image, bool shown) {
    // An image left unset is skipped.
    if (image) image->GetNode().SetActive(shown);
}

}  // namespace tenfold
