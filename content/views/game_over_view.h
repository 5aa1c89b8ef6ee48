#pragma once
// The end of a game in the "Game" scene: the no-moves banner, the result dialog and the revive
// offer with its waiting spinner and failure message. Build it after the board and the score,
// before the settings.

#include "engine/node.h"
#include "session/game_over_popup.h"

namespace tenfold::content {

/// Builds "GameOverView" (holding GameOverPopup and ReviveManager) under `parent` (a full-canvas
/// node), every part hidden, and returns the popup. The ad and network hooks stay unset.
GameOverPopup& BuildGameOverView(engine::Node& parent);

}  // namespace tenfold::content
