#pragma once
// What the music and sound buttons of the settings dialog share: the look follows one switch of
// the record, and a tap plays the press effect and the click, then flips the switch.

#include "engine/component.h"
#include "engine/image.h"
#include "engine/pointer.h"

namespace tenfold {

class SettingsControl;

class SettingsSwitchButton : public engine::Component, public engine::IPointerClickHandler {
public:
    /// The dialog the button belongs to.
    SettingsControl* settingsControl = nullptr;
    /// Shown while the switch is off.
    engine::Image* normalImage = nullptr;
    /// Shown while the switch is on.
    engine::Image* clickedImage = nullptr;

    /// Shows the switch's current look.
    void Start() override;
    /// Press effect, click (heard only while effects are on), flip, new look.
    void OnPointerClick(const engine::PointerEvent& e) override;

protected:
    /// The switch's value in the record.
    virtual bool IsOn() const = 0;
    /// Flips the switch through the game manager (saves and announces it).
    virtual void Flip() = 0;

private:
    void UpdateImages();

    bool _isPressAnimtaionComplete = true;
};

}  // namespace tenfold
