/*
 * Builds the gear button and the closed settings dialog, and routes every press to one
 * SettingsControl. The control sits on the screen-sized node that holds the dialog, so it stays
 * outside the part that is hidden. Plain buttons call a method of the control through a callback,
 * while the two icon switches and the motion switch get a pointer to it and carry their own
 * components. The control is created before the buttons because they all refer to it.
 */
#include "content/views/settings_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "engine/image.h"
#include "engine/text.h"
#include "session/settings_motion_button.h"
#include "session/settings_music_button.h"
#include "session/settings_sound_button.h"
#include "ui/common_button.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Node;
using engine::Vec2;

// Adds one text button whose press calls the given method on the control. The label hangs on the
// button itself, not on a look, so it stays in place when the normal and pressed looks change
// over.
CommonButton& AddDialogButton(Node& popup, std::string name, std::string label, float y,
                              SettingsControl& control, void (SettingsControl::*action)()) {
    CommonButton& button = PlaceCommonButton(popup, std::move(name), {0, y}, {560, 130},
                                             sprites::kButtonNormal, sprites::kButtonPressed);
    PlaceButtonLabel(button.GetNode(), std::move(label), {520, 100}, text_size::kButton);
    // The control is held by reference and the method pointer by value, so the control must live
    // as long as the button.
    button.onClick.push_back([&control, action] { (control.*action)(); });
    return button;
}

// Each row of the dialog, top to bottom: a pitch of kRowPitch leaves room for every button's
// full touch area.
constexpr float kSwitchY = 350;
constexpr float kMotionY = 150;
// One pitch below the motion switch: 150 - 160 = -10.
constexpr float kFirstButtonY = -10;
// Buttons are 130 tall and their touch areas grow to kTouchTarget, 144, so a pitch of 160 leaves
// 16 units between neighbours. A pitch below 144 would make the areas overlap.
constexpr float kRowPitch = 160;

// Works for any component with the fields settingsControl, normalImage and clickedImage. Here the
// two looks stand for states, not for a press: "Normal" is off and "Clicked" is on.
template <class SwitchButton>
void AddSwitchButton(Node& popup, std::string name, float x, SettingsControl& control,
                     std::string_view offIcon, std::string_view onIcon) {
    Node& node = Place(popup, std::move(name), {x, kSwitchY}, {180, 180});
    auto& button = node.AddComponent<SwitchButton>();
    button.settingsControl = &control;
    button.normalImage =
        &AddButtonLook(node, "Normal", sprites::kButtonRoundDisabled, true, {offIcon});
    button.clickedImage =
        &AddButtonLook(node, "Clicked", sprites::kButtonRoundNormal, false, {onIcon});
}

// A wide switch whose label says its state: grey while off, blue while on.
void AddMotionButton(Node& popup, SettingsControl& control) {
    Node& node = Place(popup, "ReduceMotionButton", {0, kMotionY}, {560, 130});
    auto& button = node.AddComponent<SettingsMotionButton>();
    button.settingsControl = &control;
    button.normalImage = &AddButtonLook(node, "Normal", sprites::kButtonDisabled, true);
    // Each look carries its own label, so swapping the looks also swaps the wording. A single
    // label on the button would keep saying the same thing.
    PlaceButtonLabel(button.normalImage->GetNode(), "REDUCE MOTION: OFF", {520, 100},
                     text_size::kLabel);
    button.clickedImage = &AddButtonLook(node, "Clicked", sprites::kButtonBlueNormal, false);
    PlaceButtonLabel(button.clickedImage->GetNode(), "REDUCE MOTION: ON", {520, 100},
                     text_size::kLabel);
}

}  // namespace

SettingsControl& BuildSettings(Node& parent) {
    // The gear is a sibling of the dialog, so that other dialogs can be stacked between them.
    CommonButton& open = PlaceCommonButton(parent, "SettingsButton", {430, 860}, {130, 130},
                                           sprites::kButtonRoundNormal,
                                           sprites::kButtonRoundPressed, {sprites::kIconGear});
    Node& root = PlaceScreen(parent, "Settings");
    // The callbacks below keep a reference to this component, so it has to stay on its node for as
    // long as the buttons exist.
    auto& control = root.AddComponent<SettingsControl>();
    open.onClick.push_back([&control] { control.ShowSettingsPopup(); });

    // The dim layer catches every press behind the dialog.
    Node& dialog = PlaceDim(root, "SettingsDialog");
    // The control gets the dim layer, not the panel named "SettingsPopup". The panel is a child of
    // the dim, so hiding this one node hides both.
    control.settingsPopup = &dialog;

    Node& popup = Place(dialog, "SettingsPopup", {0, 0}, {820, 1280});
    // The panel takes taps itself, so a press between its buttons does not fall through to the
    // dim.
    AddHitImage(popup, sprites::kPanel);
    PlaceText(popup, "Title", "SETTINGS", {0, 530}, {700, 110}, text_size::kTitle, palette::kInk);
    // Round, in the corner, as on the other dialogs: closing is more than tapping the dim.
    PlaceCommonButton(popup, "CloseButton", {340, 570}, {110, 110}, sprites::kButtonRoundNormal,
                      sprites::kButtonRoundPressed, {sprites::kIconClose})
        .onClick.push_back([&control] { control.OnContinuePress(); });

    // The off icon comes first, then the on icon. At x = -130 and 130 with a width of 180, the two
    // switches leave 80 units between them.
    AddSwitchButton<SettingsMusicButton>(popup, "MusicButton", -130, control,
                                         sprites::kIconMusicOff, sprites::kIconMusic);
    AddSwitchButton<SettingsSoundButton>(popup, "SoundButton", 130, control, sprites::kIconSoundOff,
                                         sprites::kIconSound);
    AddMotionButton(popup, control);
    // Runs the same action as the close button in the corner. The four rows from here land at y =
    // -10, -170, -330 and -490, and the last ends at -555, inside the panel's lower edge at -640.
    AddDialogButton(popup, "ContinueButton", "CONTINUE", kFirstButtonY, control,
                    &SettingsControl::OnContinuePress);
    AddDialogButton(popup, "RestartButton", "RESTART", kFirstButtonY - kRowPitch, control,
                    &SettingsControl::OnRestartPress);
    AddDialogButton(popup, "HomeButton", "HOME", kFirstButtonY - 2 * kRowPitch, control,
                    &SettingsControl::OnHomePress);
    AddDialogButton(popup, "LeaderboardButton", "LEADERBOARD", kFirstButtonY - 3 * kRowPitch,
                    control, &SettingsControl::OnRankingPress);

    dialog.SetActive(false);
    return control;
}

}  // namespace tenfold::content
