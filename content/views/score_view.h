#pragma once
// The score area of the "Game" scene: the score and best-score displays, the combo badge and
// the floating award texts. Build it after the board so the badge and texts draw over it.

#include "engine/node.h"
#include "session/combo_controller.h"

namespace tenfold::content {

/// Builds the score area under `parent` (a full-canvas node) and returns the combo counter the
/// board reports its line completions to.
ComboController& BuildScoreArea(engine::Node& parent);

}  // namespace tenfold::content
