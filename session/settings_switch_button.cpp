#include "session/settings_switch_button.h"

#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void SettingsSwitchButton::Start() {
    UpdateImages();
}

void SettingsSwitchButton::OnPointerClick(const engine::PointerEvent&) {
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
    // Requested before the flip, so turning effects off still clicks and turning them on does not.
    PlayButtonSound();
    Flip();
    UpdateImages();
}

void SettingsSwitchButton::UpdateImages() {
    const bool on = IsOn();
    if (clickedImage) clickedImage->GetNode().SetActive(on);
    if (normalImage) normalImage->GetNode().SetActive(!on);
}

}  // namespace tenfold
