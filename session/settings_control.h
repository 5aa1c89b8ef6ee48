#pragma once
// The settings dialog: continue, restart, home, leaderboard, and the music and sound switches
// (their own buttons). The dialog's buttons call these operations.

#include <functional>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace tenfold {

class SettingsControl final : public engine::Component {
public:
    /// The dialog's container, hidden while the dialog is closed.
    engine::Node* settingsPopup = nullptr;
    /// Opens the leaderboard dialog. Left empty until the leaderboard exists: the button then
    /// opens nothing.
    std::function<void()> leadershipController;

    /// Finds the panel "SettingsPopup" and hides it, shrunk.
    void Start() override;

    /// Opens the dialog with a pop-in of the panel.
    void ShowSettingsPopup();
    /// Shrinks the panel away, then hides the container.
    void HideSettingsPopup();
    /// Closes the dialog.
    void OnContinuePress();
    /// Closes the dialog and starts a new game 0.25 s later.
    void OnRestartPress();
    /// Goes back to the "Home" scene 0.25 s later; the dialog stays until the scene changes.
    void OnHomePress();
    /// Opens the leaderboard dialog.
    void OnRankingPress();
    /// Kept for the dialog's switch bindings; the switch buttons do the work.
    void OnToggleSound(bool isOn);
    /// Kept for the dialog's switch bindings; the switch buttons do the work.
    void OnToggleMusic(bool isOn);

private:
    engine::Node* _popup = nullptr;
};

}  // namespace tenfold
