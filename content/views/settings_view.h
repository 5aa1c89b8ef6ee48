#pragma once
// The settings button and dialog of the "Game" scene.

#include "engine/node.h"
#include "session/settings_control.h"

namespace tenfold::content {

/// Builds the settings button "SettingsButton" and, beside it, "Settings" with the closed dialog
/// ("SettingsDialog" holding "SettingsPopup" with its buttons) under `parent` (a full-canvas
/// node) and returns the dialog's control.
SettingsControl& BuildSettings(engine::Node& parent);

}  // namespace tenfold::content
