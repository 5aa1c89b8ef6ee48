#pragma once
// The tutorial's pointing hand and closing banner in the "Game" scene. Build it after the board
// and the tray so both draw over them.

#include "engine/node.h"
#include "session/tutorial_controller.h"

namespace tenfold::content {

/// Builds "Tutorial" under `parent` (a full-canvas node) with the hidden "Hand" and the hidden
/// "LetsStart" banner, and returns its controller.
TutorialController& BuildTutorialView(engine::Node& parent);

}  // namespace tenfold::content
