/*
 * Opens and closes the settings dialog by scaling a panel inside a container node. Start must have
 * found the panel; without it, showing and hiding just announce the popup state. Showing and
 * hiding both kill the panel's running tween first, so the latest request wins. Restart and home
 * hand their game manager call to a delayed routine.
 */
#include "session/settings_control.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/routine.h"

namespace tenfold {

namespace {

constexpr float kPopDuration = 0.5f;
constexpr float kShrunk = 0.01f;

// Takes a plain function pointer, so the wait carries no reference to the dialog.
engine::Routine AfterDelay(double seconds, void (*action)()) {
    co_await engine::WaitSeconds(seconds);
    action();
}

}  // namespace

void SettingsControl::Start() {
    _popup = settingsPopup ? settingsPopup->FindChild("SettingsPopup") : nullptr;
    if (!_popup) return;
    _popup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    _popup->SetActive(false);
}

void SettingsControl::ShowSettingsPopup() {
    GameEvents::OnPopupShow(true);
    if (!_popup) return;
    auto& tweens = GetEngine().Tweens();
    // A closing still running would hide the container under the opening dialog.
    tweens.Kill(*_popup);
    // A closing killed halfway leaves the panel at some middle scale; starting from 0.01 again
    // makes the pop-in play in full.
    _popup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    tweens.Scale(*_popup, 1, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnStart([this] {
            if (settingsPopup) settingsPopup->SetActive(true);
            _popup->SetActive(true);
        });
}

void SettingsControl::HideSettingsPopup() {
    GameEvents::OnPopupShow(false);
    if (!_popup) return;
    auto& tweens = GetEngine().Tweens();
    tweens.Kill(*_popup);
    tweens.Scale(*_popup, kShrunk, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnComplete([this] {
            // The panel itself stays active at scale 0.01; hiding its container is what takes it
            // off the screen.
            if (settingsPopup) settingsPopup->SetActive(false);
        });
}

void SettingsControl::OnContinuePress() {
    HideSettingsPopup();
}

void SettingsControl::OnRestartPress() {
    GameEvents::OnPopupShow(false);
    HideSettingsPopup();
    StartRoutine(AfterDelay(0.25, &GameManager::ReplayGame));
}

void SettingsControl::OnHomePress() {
    GameEvents::OnPopupShow(false);
    StartRoutine(AfterDelay(0.25, &GameManager::GoBackHome));
}

void SettingsControl::OnRankingPress() {
    // Hook for the leaderboard dialog; nothing opens until the scene sets it.
    if (leadershipController) leadershipController();
}

void SettingsControl::OnToggleSound(bool) {}

void SettingsControl::OnToggleMusic(bool) {}

}  // namespace tenfold
