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

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kInk{0.22f, 0.25f, 0.4f, 1};

// Hit-testable unless it only decorates.
engine::Image& AddImage(Node& node, std::string_view sprite, bool raycast,
                        Color color = Color::White()) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

void AddLabel(Node& parent, std::string text, Vec2 size, float fontSize, Color color) {
    auto& t = Place(parent, "Text", {0, 4}, size).AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
}

// One look of a button: its background with an optional icon on top.
engine::Image& AddLook(Node& button, std::string name, std::string_view background,
                       std::string_view icon, bool shown) {
    const Vec2 size = button.transform.size;
    Node& look = Place(button, std::move(name), {0, 0}, size);
    engine::Image& image = AddImage(look, background, true);
    if (!icon.empty()) AddImage(Place(look, "Icon", {0, 0}, size * 0.55f), icon, false);
    look.SetActive(shown);
    return image;
}

CommonButton& AddCommonButton(Node& parent, std::string name, Vec2 at, Vec2 size,
                              std::string_view normal, std::string_view pressed,
                              std::string_view icon) {
    Node& node = Place(parent, std::move(name), at, size);
    auto& button = node.AddComponent<CommonButton>();
    button.normalImage = &AddLook(node, "Normal", normal, icon, true);
    button.clickedImage = &AddLook(node, "Clicked", pressed, icon, false);
    return button;
}

CommonButton& AddDialogButton(Node& popup, std::string name, std::string label, float y,
                              SettingsControl& control, void (SettingsControl::*action)()) {
    CommonButton& button = AddCommonButton(popup, std::move(name), {0, y}, {560, 130},
                                           sprites::kButtonNormal, sprites::kButtonPressed, {});
    AddLabel(button.GetNode(), std::move(label), {520, 100}, 52, Color::White());
    button.onClick.push_back([&control, action] { (control.*action)(); });
    return button;
}

// Each row of the dialog, top to bottom: a pitch of kRowPitch leaves room for every button's
// full touch area.
constexpr float kSwitchY = 350;
constexpr float kMotionY = 150;
constexpr float kFirstButtonY = -10;
constexpr float kRowPitch = 160;

template <class SwitchButton>
void AddSwitchButton(Node& popup, std::string name, float x, SettingsControl& control,
                     std::string_view offIcon, std::string_view onIcon) {
    Node& node = Place(popup, std::move(name), {x, kSwitchY}, {180, 180});
    auto& button = node.AddComponent<SwitchButton>();
    button.settingsControl = &control;
    button.normalImage = &AddLook(node, "Normal", sprites::kButtonRoundDisabled, offIcon, true);
    button.clickedImage = &AddLook(node, "Clicked", sprites::kButtonRoundNormal, onIcon, false);
}

// A wide switch whose label says its state: grey while off, blue while on.
void AddMotionButton(Node& popup, SettingsControl& control) {
    Node& node = Place(popup, "ReduceMotionButton", {0, kMotionY}, {560, 130});
    auto& button = node.AddComponent<SettingsMotionButton>();
    button.settingsControl = &control;
    button.normalImage = &AddLook(node, "Normal", sprites::kButtonDisabled, {}, true);
    AddLabel(button.normalImage->GetNode(), "REDUCE MOTION: OFF", {520, 100}, 38, Color::White());
    button.clickedImage = &AddLook(node, "Clicked", sprites::kButtonBlueNormal, {}, false);
    AddLabel(button.clickedImage->GetNode(), "REDUCE MOTION: ON", {520, 100}, 38, Color::White());
}

}  // namespace

SettingsControl& BuildSettings(Node& parent) {
    // The gear is a sibling of the dialog, so that other dialogs can be stacked between them.
    CommonButton& open = AddCommonButton(parent, "SettingsButton", {430, 860}, {130, 130},
                                         sprites::kButtonRoundNormal, sprites::kButtonRoundPressed,
                                         sprites::kIconGear);
    Node& root = PlaceScreen(parent, "Settings");
    auto& control = root.AddComponent<SettingsControl>();
    open.onClick.push_back([&control] { control.ShowSettingsPopup(); });

    // The dim layer catches every press behind the dialog.
    Node& dialog = PlaceScreen(root, "SettingsDialog");
    AddImage(dialog, sprites::kDim, true);
    control.settingsPopup = &dialog;

    Node& popup = Place(dialog, "SettingsPopup", {0, 0}, {820, 1280});
    AddImage(popup, sprites::kPanel, true);
    auto& title = Place(popup, "Title", {0, 530}, {700, 110}).AddComponent<engine::Text>();
    title.text = "SETTINGS";
    title.fontSize = 72;
    title.bold = true;
    title.color = kInk;
    // Round, in the corner, as on the other dialogs: closing is more than tapping the dim.
    AddCommonButton(popup, "CloseButton", {340, 570}, {110, 110}, sprites::kButtonRoundNormal,
                    sprites::kButtonRoundPressed, sprites::kIconClose)
        .onClick.push_back([&control] { control.OnContinuePress(); });

    AddSwitchButton<SettingsMusicButton>(popup, "MusicButton", -130, control,
                                         sprites::kIconMusicOff, sprites::kIconMusic);
    AddSwitchButton<SettingsSoundButton>(popup, "SoundButton", 130, control, sprites::kIconSoundOff,
                                         sprites::kIconSound);
    AddMotionButton(popup, control);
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
